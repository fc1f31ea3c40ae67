#pragma once

#include <array>
#include <cstddef>

// Control IDs of the servo selection dialog (dialog 131).
namespace zelvan::servo_select_ids {

inline constexpr std::size_t kServoCheckCount = 20;

// Servo IDs 2 to 21 in order. Each check box shares its number with the servo's value box in
// the main window, so one number names a servo in both windows.
inline constexpr std::array<int, kServoCheckCount> kServoChecks = [] {
  std::array<int, kServoCheckCount> checks{};
  for (std::size_t i = 0; i < kServoCheckCount; ++i) checks[i] = 1004 + 2 * static_cast<int>(i);
  return checks;
}();

}  // namespace zelvan::servo_select_ids
