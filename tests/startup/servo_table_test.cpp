/*
 * Checks each ServoTable row against the test support's expected IDs, control IDs, standard values
 * and field offsets, then spot-checks ServoRange bounds for two rows with its flag set and
 * cleared.
 */
#include "startup/servo_table.h"

#include <gtest/gtest.h>

#include "support/ids.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

TEST(ServoTable, HoldsTheStandardValuesAndControls) {
  // Row i is servo ID i + 2, so row 15 is ID17 and row 18 is ID20.
  for (std::size_t i = 0; i < ServoTable.size(); ++i) {
    EXPECT_EQ(ServoTable[i].servoId, static_cast<int>(i) + 2);
    EXPECT_EQ(ServoTable[i].valueBox, testing::main_window::ServoBox(
                                          testing::main_window::kFirstServo + static_cast<int>(i)));
    EXPECT_EQ(ServoTable[i].spinButton, ServoTable[i].valueBox + 1);
    EXPECT_EQ(ServoTable[i].standardValue, testing::kStandardValues[i]);
    EXPECT_EQ(ServoTable[i].fieldOffset, testing::kOriginFieldOffsets[i]);
  }
  EXPECT_EQ(ServoRange(ServoTable[15], true).low, 460);  // ID17
  EXPECT_EQ(ServoRange(ServoTable[15], true).high, 760);
  EXPECT_EQ(ServoRange(ServoTable[18], true).low, -740);  // ID20
  EXPECT_EQ(ServoRange(ServoTable[18], false).high, 1500);
}

}  // namespace
}  // namespace zelvan
