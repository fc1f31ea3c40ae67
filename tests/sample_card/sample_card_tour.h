#pragma once

// A walk through every window of the editor on the sample card, and what it must show.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "program/option_controls.h"
#include "support/editor_session.h"

namespace zelvan::testing {

inline std::string Text(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// Start-up read, the character dialog, the main program window and a servo log import (with
// the folder road's answer to its file dialog): what each shows, then the document.
inline std::string Tour(const std::string& servoLogAnswer = {}) {
  return Show(main_window::kStartProgram) + Show(main_window::ServoBox(2)) +
         Click(main_window::kCharaSettings) + Show(chara::kNormal) + "close\n" +
         Click(main_window::kMainProgram) + Show(program_window::kWrite) + "close\n" +
         servoLogAnswer + Click(main_window::kReadServoLog) + Click(servo_select::ServoCheck(2)) +
         Click(servo_select::kOk) + Show(main_window::ServoBox(2)) + "doc\n";
}

inline void ExpectTourWent(const DriveOutput& run, int programEdition) {
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.Has("message ")) << run.out;
  EXPECT_TRUE(
      run.Has(Control(main_window::kStartProgram) + "text=\"起動プログラム\" checked=0 enabled=1"))
      << run.out;
  // The character record says ノーマル.
  EXPECT_TRUE(run.Has(Opened(dialog::kChara))) << run.out;
  EXPECT_TRUE(run.Has(Control(chara::kNormal) + "text=\"ノーマル\" checked=1")) << run.out;
  EXPECT_TRUE(run.Has(Control(program_window::kWrite) + "text=\"書出し\" checked=0 enabled=1"))
      << run.out;
  EXPECT_EQ(DocField(run, "programEdition"), std::to_string(programEdition));
  // Servo ID 2 from the servo log: its standard value, 30 below.
  EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), "-5");
}

}  // namespace zelvan::testing
