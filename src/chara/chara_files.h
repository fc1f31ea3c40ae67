#pragma once

#include <string_view>

namespace zelvan {

// The robot's character file: an 8-byte character record, or, on robots that keep only an
// initialisation flag, the 1-byte flag record.
inline constexpr std::string_view kCharacterFileName = "性格.LOG";
inline constexpr std::string_view kFlagFileName = "flag.log";

}  // namespace zelvan
