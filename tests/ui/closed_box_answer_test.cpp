/*
 * Checks ClosedBoxAnswer, the answer taken as the way out each message style's box offers: Ok for
 * a report or a warning, No for a plain question, and Cancel for the save and confirm questions.
 */
#include "ui/closed_box_answer.h"

#include <gtest/gtest.h>

namespace zelvan::ui {
namespace {

TEST(ClosedBoxAnswer, IsTheWayOutTheBoxOffers) {
  const struct {
    MessageStyle style;
    Answer answer;
  } cases[] = {
      {MessageStyle::Report, Answer::Ok},
      {MessageStyle::Warning, Answer::Ok},
      {MessageStyle::Question, Answer::No},
      {MessageStyle::SaveQuestion, Answer::Cancel},
      {MessageStyle::ConfirmQuestion, Answer::Cancel},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClosedBoxAnswer(c.style), c.answer) << static_cast<int>(c.style);
  }
}

}  // namespace
}  // namespace zelvan::ui
