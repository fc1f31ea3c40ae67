#pragma once

#include <array>

#include "formats/startup/hex_field.h"
#include "formats/startup/servo_fields.h"
#include "resources/main_window_ids.h"

namespace zelvan {

// One servo: its controls in the main window, where its origin correction lies in a file of
// the first layout, and its standard origin correction in tenths of a degree.
struct ServoRow {
  int servoId;
  int valueBox;
  int spinButton;
  int fieldOffset;
  int standardValue;
};

// Standard origin corrections of servo IDs 2 to 21.
inline constexpr std::array<int, kServoCount> kStandardValues{25,  120,  -300, 115, -20,  -15, -120,
                                                              260, -145, 35,   20,  20,   75,  -85,
                                                              -30, 610,  435,  50,  -590, -415};

static_assert(main_window_ids::kServoControls.size() == kServoCount);

// Servo IDs 2 to 21, in the order of every loop over the servos.
inline constexpr std::array<ServoRow, kServoCount> ServoTable = [] {
  std::array<ServoRow, kServoCount> rows{};
  for (std::size_t i = 0; i < kServoCount; ++i) {
    rows[i] = {kServoFields[i].servoId, main_window_ids::kServoControls[i].valueBox,
               main_window_ids::kServoControls[i].spinButton, kServoFields[i].fieldOffset,
               kStandardValues[i]};
  }
  return rows;
}();

// The accepted range of a value.
struct ValueRange {
  int low;
  int high;
};

inline constexpr int kRangeLimit = 150;
inline constexpr int kUnlimitedRange = 1500;

// An origin correction: ±15 degrees around the standard value while the range limit is on,
// ±150 degrees otherwise.
constexpr ValueRange ServoRange(const ServoRow& row, bool checkRange) {
  if (checkRange) return {row.standardValue - kRangeLimit, row.standardValue + kRangeLimit};
  return {-kUnlimitedRange, kUnlimitedRange};
}

// The movement limits (value sets 1 and 2) are not range-limited, but must fit their field.
inline constexpr ValueRange kFieldRange{kHexFieldLowest, kHexFieldHighest};

inline constexpr ValueRange kAttenuatorRange{0, 7};

}  // namespace zelvan
