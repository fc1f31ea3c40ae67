#pragma once

// What the tests of the start-up program choice share: the bytes they expect.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::testing {

using Bytes = std::vector<std::uint8_t>;

// "ソラン\base\" in CP932: the trail byte of ソ is 0x5C, the byte of "\".
inline const std::string kSolanBaseCp932 = "\x83\x5C\x83\x89\x83\x93\\base\\";
inline const std::string kProgramFilter = "file filter=\"ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙ|*.KPX||\"";

// The file with its last `cut` bytes replaced by ending.
inline Bytes Replaced(const Bytes& file, std::size_t cut, std::string_view ending) {
  Bytes result(file.begin(), file.end() - static_cast<std::ptrdiff_t>(cut));
  result.insert(result.end(), ending.begin(), ending.end());
  return result;
}

}  // namespace zelvan::testing
