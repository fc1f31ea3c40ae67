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
  return "show 13\nshow 1004\n"
         "click 7\nshow 1004\nclose\n"
         "click 8\nshow 5\nclose\n" +
         servoLogAnswer + "click 9\nclick 1004\nclick 1\nshow 1004\ndoc\n";
}

inline void ExpectTourWent(const DriveOutput& run, int programEdition) {
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.Has("message ")) << run.out;
  EXPECT_TRUE(run.Has("control 13 text=\"起動プログラム\" checked=0 enabled=1")) << run.out;
  // The character record says ノーマル.
  EXPECT_TRUE(run.Has("open 129 ")) << run.out;
  EXPECT_TRUE(run.Has("control 1004 text=\"ノーマル\" checked=1")) << run.out;
  EXPECT_TRUE(run.Has("control 5 text=\"書出し\" checked=0 enabled=1")) << run.out;
  EXPECT_EQ(DocField(run, "programEdition"), std::to_string(programEdition));
  // Servo ID 2 from the servo log: its standard value, 30 below.
  EXPECT_EQ(ShownText(run, 1004), "-5");
}

}  // namespace zelvan::testing
