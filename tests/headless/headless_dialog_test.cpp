#include "headless/headless_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "resources/control_builders.h"
#include "support/recording_controller.h"

namespace zelvan::headless {
namespace {

using namespace resources::build;

// A small dialog with the kinds of control the tests below act on.
constexpr std::array kControls = std::to_array<ui::ControlTemplate>({
    Button(2, "閉じる", {0, 0, 40, 14}),
    CheckBox(10, "check", {0, 20, 40, 10}),
    Edit(40, {50, 0, 30, 12}),
    Spin(41, 40, {80, 0, 10, 12}),
    DropDown(60, {50, 40, 40, 12}),
    Disabled(Button(70, "disabled", {50, 60, 40, 14})),
    Hidden(CheckBox(80, "hidden", {50, 80, 40, 10})),
    ListView(90, {0, 95, 120, 25}),
});

constexpr ui::DialogTemplate kDialog{
    .id = 500, .title = "test", .rect = {0, 0, 120, 120}, .controls = kControls};

// The port's contract itself (clicks, radio groups, notifications, spins, lists, focus, the
// close box) is checked against both front ends in tests/conformance; here is what only the
// headless dialog has: the answer to each action, which zelvan-drive prints as "ignored", and
// the `show` line.
class HeadlessDialogTest : public ::testing::Test {
 protected:
  testing::RecordingController recorder;
  HeadlessDialog dialog{kDialog, recorder};
};

TEST_F(HeadlessDialogTest, ActionsOnUnusableControlsAreRefused) {
  dialog.Show(80, false);
  EXPECT_FALSE(dialog.Click(70));   // disabled
  EXPECT_FALSE(dialog.Click(80));   // hidden
  EXPECT_FALSE(dialog.Click(999));  // absent
  EXPECT_FALSE(dialog.Click(40));   // an edit box is not clicked
  EXPECT_FALSE(dialog.Type(10, "x"));
  EXPECT_FALSE(dialog.PressSpin(40, 1));
  EXPECT_FALSE(dialog.Select(60, 0));  // no items yet
  dialog.AddListItem(60, "x");
  EXPECT_FALSE(dialog.Select(60, 1));
  EXPECT_FALSE(dialog.Pick(90, 0));  // no rows yet
  EXPECT_FALSE(dialog.Pick(60, 0));  // a drop-down list is not picked from
  EXPECT_FALSE(dialog.Select(90, 0));
  dialog.Enable(40, false);
  EXPECT_FALSE(dialog.Type(40, "x"));
  EXPECT_FALSE(dialog.ChooseMenuItem(16));  // no menu in this window
  dialog.Enable(2, false);
  EXPECT_FALSE(dialog.Close());
  EXPECT_TRUE(recorder.events.empty());
}

TEST_F(HeadlessDialogTest, DescribesStateAsTheDriverPrintsIt) {
  dialog.SetSpinRange(41, -740, -440);
  dialog.SetText(40, "a\"b\\c\r\nd");
  dialog.Focus(40);
  EXPECT_EQ(dialog.Describe(40),
            "control 40 text=\"a\\\"b\\\\c\\r\\nd\" checked=0 enabled=1 visible=1 focus=1");
  EXPECT_EQ(dialog.Describe(41),
            "control 41 text=\"\" checked=0 enabled=1 visible=1 focus=0 range=-740..-440");
  dialog.AddListItem(60, "x");
  EXPECT_EQ(dialog.Describe(60),
            "control 60 text=\"\" checked=0 enabled=1 visible=1 focus=0 items=1 selected=-1");
  EXPECT_EQ(dialog.Describe(12345), "");
}

// A table prints its control line, then a line per row with every cell quoted.
TEST_F(HeadlessDialogTest, DescribesATableRowByRow) {
  const std::array<ui::ListColumn, 2> columns = {{{"日時", 60}, {"ファイル", 60}}};
  dialog.SetListColumns(90, columns);
  EXPECT_EQ(dialog.Describe(90),
            "control 90 text=\"\" checked=0 enabled=1 visible=1 focus=0 items=0 selected=-1");
  const std::array<std::string, 2> first = {"2026/12/13 10:00", "STARTUP.XML"};
  const std::array<std::string, 1> second = {"a\"b\\c"};
  dialog.AddListRow(90, first);
  dialog.AddListRow(90, second);
  dialog.MarkListRow(90, 1, true);
  ASSERT_TRUE(dialog.Pick(90, 1));
  EXPECT_EQ(dialog.Describe(90),
            "control 90 text=\"a\\\"b\\\\c\" checked=0 enabled=1 visible=1 focus=1 items=2 "
            "selected=1\n"
            "row 500 90 0 \"2026/12/13 10:00\" \"STARTUP.XML\" marked=0\n"
            "row 500 90 1 \"a\\\"b\\\\c\" \"\" marked=1");
}

}  // namespace
}  // namespace zelvan::headless
