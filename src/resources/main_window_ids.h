#pragma once

#include <array>
#include <cstddef>

// Control IDs of the main window (dialog 102) that the editor refers to by role.
namespace zelvan::main_window_ids {

inline constexpr int kReadButton = 4;
inline constexpr int kWriteButton = 5;
inline constexpr int kRestoreButton = 6;
inline constexpr int kCharaButton = 7;
inline constexpr int kProgramButton = 8;
inline constexpr int kServoLogButton = 9;
inline constexpr int kRemoteSendButton = 10;
inline constexpr int kCaptureButton = 11;
inline constexpr int kImportButton = 12;
inline constexpr int kStartProgramButton = 13;
inline constexpr int kAttenuatorBox = 1000;
inline constexpr int kAttenuatorSpin = 1001;
inline constexpr int kRangeLimitCheck = 1003;
inline constexpr int kOriginSetRadio = 1044;
inline constexpr int kLowerSetRadio = 1045;
inline constexpr int kUpperSetRadio = 1046;
inline constexpr int kRemoteCheck = 1047;
inline constexpr int kFlashAirCheck = 1048;
inline constexpr int kAutoSendCheck = 1080;

// Commands of the window's menu beyond About (ui::kIdAboutCommand).
inline constexpr int kCardAddressCommand = 32;
inline constexpr int kHistoryCommand = 48;

// One servo's value box and the spin button attached to it.
struct ServoControls {
  int valueBox;
  int spinButton;
};

inline constexpr std::size_t kServoBoxCount = 20;

// Servo IDs 2 to 21 in order: each box is followed by its spin button, from 1004 on.
inline constexpr std::array<ServoControls, kServoBoxCount> kServoControls = [] {
  std::array<ServoControls, kServoBoxCount> controls{};
  for (std::size_t i = 0; i < kServoBoxCount; ++i) {
    const int box = 1004 + 2 * static_cast<int>(i);
    controls[i] = {box, box + 1};
  }
  return controls;
}();

}  // namespace zelvan::main_window_ids
