#include "ui/radio_group.h"

#include <gtest/gtest.h>

#include <array>

namespace zelvan::ui {
namespace {

ControlTemplate Control(ControlKind kind, bool groupStart = false) {
  return {.kind = kind, .groupStart = groupStart};
}

TEST(RadioGroup, RunsFromAGroupStartToTheNext) {
  const auto controls = std::to_array<ControlTemplate>({
      Control(ControlKind::AutoRadioButton),  // 0: before any group start
      Control(ControlKind::PushButton), Control(ControlKind::AutoRadioButton, true),  // 2
      Control(ControlKind::StaticLabel),  // a label does not end the group
      Control(ControlKind::AutoRadioButton),
      Control(ControlKind::GroupBox, true),  // 5: any control may start the next
      Control(ControlKind::AutoRadioButton),
      Control(ControlKind::AutoRadioButton, true),  // 7: a group of one, up to the end
  });
  const DialogTemplate dialog{.controls = controls};
  const struct {
    std::size_t index;
    std::size_t first;
    std::size_t last;
  } cases[] = {{0, 0, 2}, {1, 0, 2}, {2, 2, 5}, {3, 2, 5},
               {4, 2, 5}, {5, 5, 7}, {6, 5, 7}, {7, 7, 8}};
  for (const auto& c : cases) {
    const RadioGroup group = RadioGroupOf(dialog, c.index);
    EXPECT_EQ(group.first, c.first) << c.index;
    EXPECT_EQ(group.last, c.last) << c.index;
  }
}

}  // namespace
}  // namespace zelvan::ui
