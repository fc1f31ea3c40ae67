/*
 * Tests RadioTabStopsOf on one fixed dialog. From any control index it finds that control's group.
 * When the group opens with a radio that is a tab stop, it returns the group's radios and the one
 * Tab should land on: the first checked radio, or else the first radio. The checked callback must
 * be asked only about radios.
 */
#include "ui/radio_tab_stop.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace zelvan::ui {
namespace {

ControlTemplate Radio(bool groupStart = false, bool tabStop = false) {
  return {.kind = ControlKind::AutoRadioButton, .groupStart = groupStart, .tabStop = tabStop};
}

ControlTemplate Other(ControlKind kind, bool groupStart = false) {
  return {.kind = kind, .groupStart = groupStart, .tabStop = true};
}

// Groups run 0–3, 4–5 and 6–7; only the first opens with a tab-stop radio.
const auto kControls = std::to_array<ControlTemplate>({
    Radio(true, true),  // 0: a group of three radios and a label
    Other(ControlKind::StaticLabel),
    Radio(),
    Radio(),
    Radio(true, false),  // 4: a group that Tab does not reach
    Radio(),
    Other(ControlKind::AutoCheckBox, true),  // 6: a group that begins with no radio
    Radio(),
});
const DialogTemplate kDialog{.controls = kControls};

TEST(RadioTabStops, TabReachesTheCheckedRadioOrElseTheFirst) {
  const struct {
    const char* label;
    std::size_t index;
    std::set<std::size_t> checked;
    std::size_t stop;
  } cases[] = {
      {"none checked", 2, {}, 0},
      {"one checked", 0, {3}, 3},
      {"asked from the label", 1, {2}, 2},
      {"two checked: the first of them", 3, {2, 3}, 2},
      {"a check outside the group", 0, {5}, 0},
  };
  for (const auto& c : cases) {
    const auto stops = RadioTabStopsOf(kDialog, c.index, [&](std::size_t i) {
      EXPECT_EQ(kControls[i].kind, ControlKind::AutoRadioButton) << c.label;
      return c.checked.contains(i);
    });
    ASSERT_TRUE(stops.has_value()) << c.label;
    // The label at 1 is left out, because only the group's radios are listed.
    EXPECT_EQ(stops->radios, (std::vector<std::size_t>{0, 2, 3})) << c.label;
    EXPECT_EQ(stops->stop, c.stop) << c.label;
  }
}

TEST(RadioTabStops, AGroupThatDoesNotBeginWithATabStopRadioIsLeftAlone) {
  // Index 6 is refused although it is a tab stop, because its group opens with a check box.
  for (std::size_t index : {4u, 5u, 6u, 7u}) {
    EXPECT_FALSE(RadioTabStopsOf(kDialog, index, [](std::size_t) { return true; }).has_value())
        << index;
  }
}

}  // namespace
}  // namespace zelvan::ui
