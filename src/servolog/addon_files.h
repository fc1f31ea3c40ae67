#pragma once

#include <string_view>

namespace zelvan {

// The folder on the robot's card where it keeps its records and reads remote commands.
inline constexpr std::string_view kAddonFolder = "ADDON";

inline constexpr std::string_view kServoLogFileName = "サーボ01.LOG";
inline constexpr std::string_view kCaptureFileName = "CAPTURE.LOG";

}  // namespace zelvan
