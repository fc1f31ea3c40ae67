// The window-system port's contract, run against every front end: the same user actions and
// program calls must leave the same states and reach the controller the same way, whichever
// front end holds the dialog.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "conformance/headless_driver.h"
#include "platform/paths.h"
#include "resources/control_builders.h"
#include "resources/dialog_templates.h"
#include "support/recording_controller.h"
#include "support/temp_dir.h"
#if ZELVAN_CONFORMANCE_QT
#include "conformance/qt_driver.h"
#endif
#if ZELVAN_CONFORMANCE_WIN32
#include "conformance/win32_driver.h"
#endif

namespace zelvan::testing {
namespace {

using namespace resources::build;
using ui::Notification;

// One control of each kind. The label between radios 20 and 21 must not split their group;
// 30 starts the next group.
constexpr auto kControls = std::to_array<ui::ControlTemplate>({
    DefaultButton(1, "OK", {150, 7, 50, 14}),
    Button(2, "キャンセル", {150, 24, 50, 14}),
    Button(3, "push", {150, 41, 50, 14}),
    Disabled(Button(4, "disabled", {150, 58, 50, 14})),
    CheckBox(10, "check", {7, 7, 60, 10}),
    Hidden(CheckBox(11, "hidden", {7, 19, 60, 10})),
    FirstRadio(20, "a", {7, 31, 60, 10}),
    Label("between", {7, 43, 60, 8}),
    Radio(21, "b", {7, 53, 60, 10}),
    Radio(22, "c", {7, 65, 60, 10}),
    FirstRadio(30, "d", {7, 77, 60, 10}),
    Radio(31, "e", {7, 89, 60, 10}),
    Edit(40, {75, 7, 40, 12}),
    Spin(41, 40, {115, 7, 10, 12}),
    DigitsEdit(50, {75, 24, 40, 12}),
    DropDown(60, {75, 41, 60, 50}),
    Swatch(70, {130, 24, 14, 12}),
    Label(90, "label", {75, 100, 60, 8}),
    ListView(80, {7, 112, 196, 52}),
});

constexpr ui::DialogTemplate kDialog{.id = 500,
                                     .title = "contract",
                                     .rect = {0, 0, 210, 170},
                                     .fontName = resources::kDialogFont,
                                     .controls = kControls};

constexpr auto kColumns = std::to_array<ui::ListColumn>({
    {"日時", 70},
    {"ファイル", 70},
    {"場所", 40},
});

// Fills list view 80 with kColumns and rows "r0", "r1", … of three cells each.
void FillTable(ui::Dialog& dialog, int rows) {
  dialog.SetListColumns(80, kColumns);
  for (int row = 0; row < rows; ++row) {
    const std::string name = "r" + std::to_string(row);
    const std::array<std::string, 3> cells = {name, name + ".XML", "フォルダー"};
    dialog.AddListRow(80, cells);
  }
}

std::vector<int> Ids(const std::vector<Event>& events) {
  std::vector<int> ids;
  for (const Event& event : events) ids.push_back(event.id);
  return ids;
}

// Events of one control, all of one kind, the last seeing `text`.
::testing::AssertionResult Reported(const std::vector<Event>& events, int id,
                                    Notification notification, const std::string& text) {
  if (events.empty()) return ::testing::AssertionFailure() << "nothing reported";
  for (const Event& event : events) {
    if (event.id != id || event.notification != notification) {
      return ::testing::AssertionFailure()
             << "control " << event.id << " notification " << static_cast<int>(event.notification);
    }
  }
  if (events.back().text != text) {
    return ::testing::AssertionFailure() << "the handler saw \"" << events.back().text << '"';
  }
  return ::testing::AssertionSuccess();
}

template <class Driver>
class DialogContract : public ::testing::Test {
 protected:
  ui::Dialog& Open(const ui::DialogTemplate& layout = kDialog) {
    return driver_.Open(layout, controller_);
  }
  std::vector<Event> Take() { return std::exchange(controller_.events, {}); }

  RecordingController controller_;
  Driver driver_;
};

struct FrontEndName {
  template <class Driver>
  static std::string GetName(int /*index*/) {
    return Driver::kName;
  }
};

#if ZELVAN_CONFORMANCE_QT
using FrontEnds = ::testing::Types<HeadlessDriver, QtDriver>;
#elif ZELVAN_CONFORMANCE_WIN32
using FrontEnds = ::testing::Types<HeadlessDriver, Win32Driver>;
#else
using FrontEnds = ::testing::Types<HeadlessDriver>;
#endif
TYPED_TEST_SUITE(DialogContract, FrontEnds, FrontEndName);

TYPED_TEST(DialogContract, AUserClickChangesTheControlFirstThenRunsItsHandler) {
  this->controller_.onInit = [](ui::Dialog& dialog) { dialog.SetChecked(20, true); };
  this->controller_.watch = {10, 20, 21, 22, 30, 31};
  this->Open();
  struct Step {
    int click;
    std::vector<bool> seen;  // 10, 20, 21, 22, 30, 31 as the handler sees them
  };
  const Step steps[] = {
      {3, {false, true, false, false, false, false}},   // a push button changes nothing
      {10, {true, true, false, false, false, false}},   // a check box toggles
      {10, {false, true, false, false, false, false}},  // and back
      {21, {false, false, true, false, false, false}},  // across the label: one group
      {22, {false, false, false, true, false, false}},
      {22, {false, false, false, true, false, false}},  // the checked radio again: still runs
      {31, {false, false, false, true, false, true}},   // the other group leaves this one be
      {30, {false, false, false, true, true, false}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.click);
    this->driver_.Click(step.click);
    const auto events = this->Take();
    ASSERT_EQ(Ids(events), std::vector<int>{step.click});
    EXPECT_EQ(events[0].notification, Notification::Clicked);
    EXPECT_EQ(events[0].watched, step.seen);
  }
}

TYPED_TEST(DialogContract, TheProgramsChangesRunNoHandlerAndAnyRadioCombinationHolds) {
  ui::Dialog& dialog = this->Open();
  const std::array radios = {20, 21, 22};
  const auto checked = [&] {
    std::vector<bool> states;
    for (const int radio : radios) states.push_back(dialog.IsChecked(radio));
    return states;
  };
  for (const int radio : radios) dialog.SetChecked(radio, true);
  EXPECT_EQ(checked(), (std::vector<bool>{true, true, true}));  // no toolkit exclusivity
  for (const int radio : radios) dialog.SetChecked(radio, false);
  EXPECT_EQ(checked(), (std::vector<bool>{false, false, false}));
  dialog.SetChecked(10, true);
  EXPECT_TRUE(dialog.IsChecked(10));
  dialog.Enable(3, false);
  dialog.Show(3, false);
  dialog.Focus(40);
  dialog.SetSpinRange(41, 0, 9);
  dialog.AddListItem(60, "p0");
  dialog.SetText(90, "changed");
  EXPECT_TRUE(this->Take().empty());

  // From two checked, a user's click still leaves just the one.
  dialog.SetChecked(20, true);
  dialog.SetChecked(22, true);
  this->driver_.Click(21);
  EXPECT_EQ(checked(), (std::vector<bool>{false, true, false}));
}

// A window system's own radio rule passes over radios a user cannot reach; the group is the
// template's, and a click leaves one radio of it checked whatever state the rest were in.
TYPED_TEST(DialogContract, AUserClickClearsHiddenAndDisabledRadiosOfTheGroupToo) {
  const struct {
    const char* label;
    std::function<void(ui::Dialog&)> barrier;
  } cases[] = {
      {"disabled", [](ui::Dialog& dialog) { dialog.Enable(20, false); }},
      {"hidden", [](ui::Dialog& dialog) { dialog.Show(20, false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ui::Dialog& dialog = this->Open();
    dialog.SetChecked(20, true);
    dialog.SetChecked(30, true);
    c.barrier(dialog);
    this->driver_.Click(22);
    EXPECT_FALSE(dialog.IsChecked(20));
    EXPECT_TRUE(dialog.IsChecked(22));
    EXPECT_TRUE(dialog.IsChecked(30)) << "another group";
    EXPECT_EQ(Ids(this->Take()), std::vector<int>{22});
  }
}

TYPED_TEST(DialogContract, SetTextNotifiesEditBoxesOnceEvenWhenUnchangedAndOtherControlsNever) {
  ui::Dialog& dialog = this->Open();
  for (const int id : {1, 10, 20, 90}) {
    SCOPED_TRACE(id);
    dialog.SetText(id, "新しい");
    EXPECT_EQ(dialog.Text(id), "新しい");
  }
  EXPECT_TRUE(this->Take().empty());

  for (const char* text : {"5", "5", ""}) {
    SCOPED_TRACE(text);
    dialog.SetText(40, text);
    const auto events = this->Take();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(Reported(events, 40, Notification::TextChanged, text));
  }
}

TYPED_TEST(DialogContract, TypingReplacesTheTextAndNotifiesWithIt) {
  const struct {
    int box;
    const char* keys;
    const char* text;
  } cases[] = {
      {40, "12ab", "12ab"},
      {40, "-7", "-7"},         // replaces what was there
      {50, "-12a3 4", "1234"},  // a digits-only box refuses the rest
      {50, "56", "56"},
      // A Japanese input method's full-width digits go into a digits-only box as ASCII ones;
      // other boxes keep what was typed, and the value's reader takes it.
      {50, "３1０", "310"},
      {40, "－１３０", "－１３０"},
  };
  ui::Dialog& dialog = this->Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    this->driver_.Type(c.box, c.keys);
    EXPECT_EQ(dialog.Text(c.box), c.text);
    // The box left for this one says it is done first (see the case below); the typing is
    // this box's alone.
    auto events = this->Take();
    std::erase_if(events, [&c](const Event& event) {
      return event.id != c.box && event.notification == Notification::EditFinished;
    });
    EXPECT_TRUE(Reported(events, c.box, Notification::TextTyped, c.text));
    EXPECT_EQ(this->driver_.Focused(), c.box);
  }
}

// A value the user types may go out only once the user is done with the box (Enter, or the
// focus leaving it), while what the program or a spin arrow writes goes out at once: the two
// kinds of change must never be mistaken for each other, and a box left after typing must say
// so whoever moved the focus.
TYPED_TEST(DialogContract, AnEditBoxTellsTheUsersKeysFromTheProgramAndSaysWhenTheUserIsDone) {
  using Reports = std::vector<std::pair<int, Notification>>;
  const struct {
    const char* label;
    int typedInto;  // the box typed "12" into first, or 0
    std::function<void(FrontEndDriver&, ui::Dialog&)> act;
    Reports boxes;  // what edit boxes 40 and 50 report, in order
  } cases[] = {
      {"Enter",
       40,
       [](FrontEndDriver& d, ui::Dialog&) { d.PressEnter(40); },
       {{40, Notification::EditFinished}}},
      {"click a button",
       40,
       [](FrontEndDriver& d, ui::Dialog&) { d.Click(3); },
       {{40, Notification::EditFinished}}},
      {"click a check box",
       50,
       [](FrontEndDriver& d, ui::Dialog&) { d.Click(10); },
       {{50, Notification::EditFinished}}},
      {"type into another box",
       40,
       [](FrontEndDriver& d, ui::Dialog&) { d.Type(50, "3"); },
       {{40, Notification::EditFinished}, {50, Notification::TextTyped}}},
      {"Focus on a button",
       40,
       [](FrontEndDriver&, ui::Dialog& dialog) { dialog.Focus(3); },
       {{40, Notification::EditFinished}}},
      {"Focus on another box",
       50,
       [](FrontEndDriver&, ui::Dialog& dialog) { dialog.Focus(40); },
       {{50, Notification::EditFinished}}},
      // The arrows hand the focus to their own box, so the box typed into is left.
      {"the other box's spin arrow",
       50,
       [](FrontEndDriver& d, ui::Dialog&) { d.PressSpin(41, 1); },
       {{50, Notification::EditFinished}, {40, Notification::TextChanged}}},
      // Still in the box: the program's write and the box's own arrow are changes, not typing.
      {"SetText after typing",
       40,
       [](FrontEndDriver&, ui::Dialog& dialog) { dialog.SetText(40, "5"); },
       {{40, Notification::TextChanged}}},
      {"its own spin arrow",
       40,
       [](FrontEndDriver& d, ui::Dialog&) { d.PressSpin(41, 1); },
       {{40, Notification::TextChanged}}},
      {"SetText",
       0,
       [](FrontEndDriver&, ui::Dialog& dialog) { dialog.SetText(50, "5"); },
       {{50, Notification::TextChanged}}},
      {"a spin arrow",
       0,
       [](FrontEndDriver& d, ui::Dialog&) { d.PressSpin(41, -1); },
       {{40, Notification::TextChanged}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    this->controller_.onInit = [](ui::Dialog& dialog) { dialog.SetSpinRange(41, 0, 99); };
    ui::Dialog& dialog = this->Open();
    if (c.typedInto) this->driver_.Type(c.typedInto, "12");
    this->Take();
    c.act(this->driver_, dialog);
    const auto events = this->Take();
    ASSERT_FALSE(events.empty());
    // First of all: whatever else the act runs (the default button, a click's handler) finds
    // the box already done with.
    EXPECT_EQ(std::pair(events[0].id, events[0].notification), c.boxes.front());
    Reports boxes;
    for (const Event& event : events) {
      if (event.id != 40 && event.id != 50) continue;
      boxes.emplace_back(event.id, event.notification);
      // Done with the box, the handler finds what was typed in it.
      if (event.notification == Notification::EditFinished) {
        EXPECT_EQ(event.text, "12");
      }
    }
    EXPECT_EQ(boxes, c.boxes);
  }
}

// Once the program ends the dialog, or the dialog goes, its closing window takes the focus
// from the box typed into; that is not the user being done, and no dialog is left to ask.
TYPED_TEST(DialogContract, ABoxOfADialogThatEndedOrWentReportsNothingMore) {
  for (const bool ended : {true, false}) {
    SCOPED_TRACE(ended);
    ui::Dialog& dialog = this->Open();
    this->driver_.Type(40, "12");
    this->Take();
    if (ended) dialog.End(ui::kIdCancel);
    this->Open();  // in place of the one typed into
    EXPECT_TRUE(this->Take().empty());
  }
}

// How a test reaches a control as a user.
enum class Action { Click, Type, Spin, Select, Pick };
// What keeps the user away from it.
enum class Barrier { Disabled, Hidden, DisabledByTemplate, HiddenByTemplate };

TYPED_TEST(DialogContract, DisabledOrHiddenControlsTakeNoUserActionUntilReleased) {
  const struct {
    int id;
    Action action;
    Barrier barrier;
    int reports;  // the control whose handler runs once it is usable
  } cases[] = {
      {4, Action::Click, Barrier::DisabledByTemplate, 4},
      {11, Action::Click, Barrier::HiddenByTemplate, 11},
      {3, Action::Click, Barrier::Disabled, 3},
      {3, Action::Click, Barrier::Hidden, 3},
      {10, Action::Click, Barrier::Disabled, 10},
      {21, Action::Click, Barrier::Hidden, 21},
      {40, Action::Type, Barrier::Disabled, 40},
      {50, Action::Type, Barrier::Hidden, 50},
      {41, Action::Spin, Barrier::Disabled, 40},
      {41, Action::Spin, Barrier::Hidden, 40},
      {60, Action::Select, Barrier::Disabled, 60},
      {60, Action::Select, Barrier::Hidden, 60},
      {80, Action::Pick, Barrier::Disabled, 80},
      {80, Action::Pick, Barrier::Hidden, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " barrier " + std::to_string(static_cast<int>(c.barrier)));
    this->controller_.onInit = [](ui::Dialog& dialog) {
      dialog.AddListItem(60, "p0");
      dialog.SetText(40, "3");
      FillTable(dialog, 1);
    };
    ui::Dialog& dialog = this->Open();
    const bool hides = c.barrier == Barrier::Hidden || c.barrier == Barrier::HiddenByTemplate;
    if (c.barrier == Barrier::Disabled) dialog.Enable(c.id, false);
    if (c.barrier == Barrier::Hidden) dialog.Show(c.id, false);
    // Either barrier alone: a hidden control stays enabled, a disabled one visible.
    EXPECT_EQ(dialog.IsEnabled(c.id), hides);
    EXPECT_EQ(dialog.IsVisible(c.id), !hides);
    this->Take();

    const auto act = [&] {
      switch (c.action) {
        case Action::Click:
          this->driver_.Click(c.id);
          break;
        case Action::Type:
          this->driver_.Type(c.id, "12");
          break;
        case Action::Spin:
          this->driver_.PressSpin(c.id, +1);
          break;
        case Action::Select:
          this->driver_.Select(c.id, 0);
          break;
        case Action::Pick:
          this->driver_.Pick(c.id, 0);
          break;
      }
    };
    act();
    EXPECT_TRUE(this->Take().empty());
    EXPECT_EQ(dialog.Text(40), "3");

    if (hides) {
      dialog.Show(c.id, true);
    } else {
      dialog.Enable(c.id, true);
    }
    EXPECT_TRUE(dialog.IsEnabled(c.id) && dialog.IsVisible(c.id));
    act();
    const auto events = this->Take();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().id, c.reports);
  }
}

TYPED_TEST(DialogContract, FocusStartsAtTheFirstUsableTabStopUnlessPlacedAndFollowsTheUser) {
  const struct {
    std::function<void(ui::Dialog&)> init;
    int focused;
  } starts[] = {
      {[](ui::Dialog&) {}, 1},
      {[](ui::Dialog& dialog) { dialog.Focus(40); }, 40},
      {[](ui::Dialog& dialog) { dialog.Enable(1, false); }, 2},
      {[](ui::Dialog& dialog) {
         dialog.Show(1, false);
         dialog.Enable(2, false);
       },
       3},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.focused);
    this->controller_.onInit = start.init;
    this->Open();
    EXPECT_EQ(this->driver_.Focused(), start.focused);
  }

  this->controller_.onInit = [](ui::Dialog& dialog) {
    dialog.AddListItem(60, "p0");
    FillTable(dialog, 1);
  };
  ui::Dialog& dialog = this->Open();
  const struct {
    std::function<void()> act;
    int focused;
  } steps[] = {
      {[&] { this->driver_.Pick(80, 0); }, 80},      {[&] { this->driver_.Click(10); }, 10},
      {[&] { this->driver_.Click(22); }, 22},        {[&] { this->driver_.Type(50, "1"); }, 50},
      {[&] { this->driver_.PressSpin(41, 1); }, 40},  // the arrows hand the focus to their box
      {[&] { this->driver_.Select(60, 0); }, 60},    {[&] { dialog.Focus(3); }, 3},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.focused);
    step.act();
    EXPECT_EQ(this->driver_.Focused(), step.focused);
  }
}

TYPED_TEST(DialogContract, SpinArrowsStepTheBoxByTheSharedRule) {
  const struct {
    const char* start;
    int low;
    int high;
    int presses;  // signed: up or down
    const char* after;
    std::size_t reports;
  } cases[] = {
      {"999", -1800, 1800, +1, "1000", 1},  // a plain decimal, no digit grouping
      {"1000", -1800, 1800, -2, "998", 2},
      {"-999", -1800, 1800, -1, "-1000", 1},
      {"1800", -1800, 1800, +1, "1800", 0},  // the end of the range: nothing changes
      {"0", 0, 7, -1, "0", 0},
      {"12", 0, 7, +1, "7", 1},  // pulled into the range
      {"-5", 0, 7, -1, "0", 1},
      {"abc", 0, 7, +1, "1", 1},  // no number: from the spin's last position
      {"3", 7, 0, +1, "2", 1},    // a range given high-to-low runs backwards
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " -> " + c.after);
    this->controller_.onInit = [&c](ui::Dialog& dialog) {
      dialog.SetSpinRange(41, c.low, c.high);
      dialog.SetText(40, c.start);
    };
    ui::Dialog& dialog = this->Open();
    this->Take();
    this->driver_.PressSpin(41, c.presses);
    EXPECT_EQ(dialog.Text(40), c.after);
    const auto events = this->Take();
    EXPECT_EQ(events.size(), c.reports);
    if (c.reports) {
      EXPECT_TRUE(Reported(events, 40, Notification::TextChanged, c.after));
    }
  }
}

TYPED_TEST(DialogContract, TheListStartsUnselectedKeepsItsChoiceAndReportsTheUsers) {
  ui::Dialog& dialog = this->Open();
  dialog.AddListItem(60, "パターン0");
  dialog.AddListItem(60, "パターン1");
  EXPECT_EQ(dialog.ListSelection(60), -1);
  EXPECT_EQ(dialog.Text(60), "");

  this->driver_.Select(60, 1);
  EXPECT_EQ(dialog.ListSelection(60), 1);
  EXPECT_EQ(dialog.Text(60), "パターン1");
  auto events = this->Take();
  EXPECT_EQ(events.size(), 1u);
  EXPECT_TRUE(Reported(events, 60, Notification::SelectionChanged, "パターン1"));

  dialog.AddListItem(60, "パターン2");
  EXPECT_EQ(dialog.ListSelection(60), 1);
  this->driver_.Select(60, 3);  // not there
  EXPECT_EQ(dialog.ListSelection(60), 1);
  this->driver_.Select(60, 0);
  EXPECT_EQ(dialog.ListSelection(60), 0);
  events = this->Take();
  EXPECT_EQ(events.size(), 1u);
  EXPECT_TRUE(Reported(events, 60, Notification::SelectionChanged, "パターン0"));

  // The program's choice is state only; an entry that is not there changes nothing.
  dialog.SelectListItem(60, 2);
  EXPECT_EQ(dialog.ListSelection(60), 2);
  EXPECT_EQ(dialog.Text(60), "パターン2");
  dialog.SelectListItem(60, 7);
  EXPECT_EQ(dialog.ListSelection(60), 2);
  dialog.SelectListItem(60, -1);
  EXPECT_EQ(dialog.ListSelection(60), -1);
  EXPECT_EQ(dialog.Text(60), "");
  EXPECT_TRUE(this->Take().empty());
  // Cleared by the program, the entry it showed before is a new choice of the user's again.
  this->driver_.Select(60, 2);
  events = this->Take();
  EXPECT_EQ(events.size(), 1u);
  EXPECT_TRUE(Reported(events, 60, Notification::SelectionChanged, "パターン2"));
}

TYPED_TEST(DialogContract, AListViewReadsBackItsColumnsRowsAndMarks) {
  ui::Dialog& dialog = this->Open();
  dialog.SetListColumns(80, kColumns);
  EXPECT_EQ(dialog.ListHeaders(80), (std::vector<std::string>{"日時", "ファイル", "場所"}));
  const struct {
    std::vector<std::string> given;
    std::vector<std::string> kept;
  } rows[] = {
      {{"2026/12/13 10:00", "STARTUP.XML", "フォルダー"},
       {"2026/12/13 10:00", "STARTUP.XML", "フォルダー"}},
      {{"only", "two"}, {"only", "two", ""}},         // a missing cell is empty
      {{"a", "b", "c", "dropped"}, {"a", "b", "c"}},  // an extra cell is dropped
      {{"\"quoted\"", "C:\\card\\ソラン", ""}, {"\"quoted\"", "C:\\card\\ソラン", ""}},
  };
  for (std::size_t row = 0; row < std::size(rows); ++row) {
    EXPECT_EQ(dialog.AddListRow(80, rows[row].given), static_cast<int>(row));
  }
  ASSERT_EQ(dialog.ListRowCount(80), static_cast<int>(std::size(rows)));
  for (std::size_t row = 0; row < std::size(rows); ++row) {
    SCOPED_TRACE(row);
    for (std::size_t column = 0; column < kColumns.size(); ++column) {
      EXPECT_EQ(dialog.ListCell(80, static_cast<int>(row), static_cast<int>(column)),
                rows[row].kept[column]);
    }
    EXPECT_FALSE(dialog.IsListRowMarked(80, static_cast<int>(row)));
  }
  EXPECT_EQ(dialog.ListCell(80, 4, 0), "");
  EXPECT_EQ(dialog.ListCell(80, 0, 3), "");
  EXPECT_EQ(dialog.ListSelection(80), -1);
  EXPECT_EQ(dialog.Text(80), "");

  dialog.MarkListRow(80, 1, true);
  dialog.MarkListRow(80, 3, true);
  dialog.MarkListRow(80, 3, false);
  dialog.MarkListRow(80, 9, true);  // not there: nothing happens
  EXPECT_EQ((std::vector<bool>{dialog.IsListRowMarked(80, 0), dialog.IsListRowMarked(80, 1),
                               dialog.IsListRowMarked(80, 2), dialog.IsListRowMarked(80, 3)}),
            (std::vector<bool>{false, true, false, false}));
  // A row keeps its mark while the selection moves over it.
  dialog.SelectListItem(80, 1);
  dialog.SelectListItem(80, 2);
  EXPECT_TRUE(dialog.IsListRowMarked(80, 1));
  // A table is no drop-down list and no text box.
  dialog.AddListItem(80, "item");
  dialog.SetText(80, "text");
  EXPECT_EQ(dialog.ListRowCount(80), 4);
  EXPECT_EQ(dialog.Text(80), "a");
  EXPECT_EQ(dialog.AddListRow(60, rows[0].given), -1);

  // New columns start a new table.
  dialog.SetListColumns(80, std::span(kColumns).first(2));
  EXPECT_EQ(dialog.ListHeaders(80), (std::vector<std::string>{"日時", "ファイル"}));
  EXPECT_EQ(dialog.ListRowCount(80), 0);
  EXPECT_EQ(dialog.ListSelection(80), -1);
  EXPECT_TRUE(this->Take().empty());
}

// The history window acts on the row the user picks; the program placing the selection (at
// the window's opening, after a refresh) must not look like a pick.
TYPED_TEST(DialogContract, AListViewReportsTheUsersPickWithTheRowReadableNotTheProgramsChoice) {
  this->controller_.onInit = [](ui::Dialog& dialog) {
    FillTable(dialog, 12);
    dialog.MarkListRow(80, 5, true);
    dialog.SelectListItem(80, 2);
  };
  ui::Dialog& dialog = this->Open();
  EXPECT_EQ(dialog.ListSelection(80), 2);
  EXPECT_EQ(dialog.Text(80), "r2");
  EXPECT_TRUE(this->Take().empty());

  const struct {
    const char* label;
    std::function<void(FrontEndDriver&, ui::Dialog&)> act;
    int selected;
    const char* reported;  // the selected row's first cell as the handler saw it, or none
  } steps[] = {
      {"a pick", [](FrontEndDriver& d, ui::Dialog&) { d.Pick(80, 5); }, 5, "r5"},
      {"the same row again", [](FrontEndDriver& d, ui::Dialog&) { d.Pick(80, 5); }, 5, nullptr},
      {"a row out of sight", [](FrontEndDriver& d, ui::Dialog&) { d.Pick(80, 11); }, 11, "r11"},
      {"a row not there", [](FrontEndDriver& d, ui::Dialog&) { d.Pick(80, 12); }, 11, nullptr},
      {"the program's choice", [](FrontEndDriver&, ui::Dialog& w) { w.SelectListItem(80, 0); }, 0,
       nullptr},
      {"a choice not there", [](FrontEndDriver&, ui::Dialog& w) { w.SelectListItem(80, 12); }, 0,
       nullptr},
      {"nothing chosen", [](FrontEndDriver&, ui::Dialog& w) { w.SelectListItem(80, -1); }, -1,
       nullptr},
      // Cleared by the program, the row it showed before is a new pick of the user's again.
      {"the earlier row", [](FrontEndDriver& d, ui::Dialog&) { d.Pick(80, 11); }, 11, "r11"},
      {"back to the first", [](FrontEndDriver& d, ui::Dialog&) { d.Pick(80, 0); }, 0, "r0"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.label);
    step.act(this->driver_, dialog);
    EXPECT_EQ(dialog.ListSelection(80), step.selected);
    const auto events = this->Take();
    if (step.reported) {
      EXPECT_EQ(events.size(), 1u);
      EXPECT_TRUE(Reported(events, 80, Notification::SelectionChanged, step.reported));
    } else {
      EXPECT_TRUE(events.empty());
    }
  }
  EXPECT_TRUE(dialog.IsListRowMarked(80, 5));
}

TYPED_TEST(DialogContract, ClearingAListEmptiesItAndItsSelectionQuietly) {
  for (const int id : {60, 80}) {
    SCOPED_TRACE(id);
    this->controller_.onInit = [](ui::Dialog& dialog) {
      dialog.AddListItem(60, "p0");
      dialog.AddListItem(60, "p1");
      FillTable(dialog, 2);
    };
    ui::Dialog& dialog = this->Open();
    if (id == 60) {
      this->driver_.Select(60, 1);
    } else {
      this->driver_.Pick(80, 1);
    }
    EXPECT_EQ(dialog.ListSelection(id), 1);
    this->Take();

    dialog.ClearList(id);
    EXPECT_EQ(dialog.ListRowCount(id), 0);
    EXPECT_EQ(dialog.ListSelection(id), -1);
    EXPECT_EQ(dialog.Text(id), "");
    EXPECT_TRUE(this->Take().empty());
    if (id == 80) {
      EXPECT_EQ(dialog.ListHeaders(80).size(), kColumns.size()) << "the columns stay";
    }

    // Filled again, the entry at the old place is a new choice of the user's.
    if (id == 60) {
      dialog.AddListItem(60, "n0");
      dialog.AddListItem(60, "n1");
      this->driver_.Select(60, 1);
    } else {
      const std::array<std::string, 1> first = {"n0"};
      const std::array<std::string, 1> second = {"n1"};
      EXPECT_EQ(dialog.AddListRow(80, first), 0);
      EXPECT_EQ(dialog.AddListRow(80, second), 1);
      this->driver_.Pick(80, 1);
    }
    const auto events = this->Take();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(Reported(events, id, Notification::SelectionChanged, "n1"));
  }
}

TYPED_TEST(DialogContract, AColourSwatchTakesNoTextAndNoClick) {
  ui::Dialog& dialog = this->Open();
  dialog.SetColour(70, ui::Rgb{175, 70, 0});
  dialog.SetText(70, "text");
  this->driver_.Click(70);
  EXPECT_EQ(dialog.Text(70), "");
  dialog.SetColour(70, std::nullopt);
  EXPECT_TRUE(this->Take().empty());
}

TYPED_TEST(DialogContract, TheCloseBoxAndEscapeArriveAsCancelUnlessCancelIsDisabled) {
  const std::function<void(FrontEndDriver&)> ways[] = {
      [](FrontEndDriver& driver) { driver.CloseBox(); },
      [](FrontEndDriver& driver) { driver.Escape(); },
  };
  for (const auto& way : ways) {
    ui::Dialog& dialog = this->Open();
    way(this->driver_);
    auto events = this->Take();
    ASSERT_EQ(Ids(events), std::vector<int>{ui::kIdCancel});
    EXPECT_EQ(events[0].notification, Notification::Clicked);
    EXPECT_TRUE(this->driver_.IsOpen()) << "the controller decides whether the window closes";

    dialog.Enable(ui::kIdCancel, false);
    way(this->driver_);
    EXPECT_TRUE(this->Take().empty());

    // A dialog without a Cancel button takes them all the same.
    this->Open(resources::AboutDialogTemplate());
    way(this->driver_);
    EXPECT_EQ(Ids(this->Take()), std::vector<int>{ui::kIdCancel});

    this->controller_.onCommand = [](ui::Dialog& dialog, int id, Notification) { dialog.End(id); };
    this->Open();
    way(this->driver_);
    EXPECT_FALSE(this->driver_.IsOpen());
    EXPECT_EQ(this->driver_.Result(), ui::kIdCancel);
    this->controller_.onCommand = nullptr;
    this->Take();
  }
}

// Only the main window has a menu; it lists its items in the template's order, and each sends
// its own command.
TYPED_TEST(DialogContract, OnlyTheMainWindowHasAMenuAndEachItemSendsItsCommand) {
  for (const int id : resources::AllDialogIds()) {
    // The busy window is shown by the host alone, never run as a dialog.
    if (id == resources::kBusyDialogId) continue;
    SCOPED_TRACE(id);
    const ui::DialogTemplate* layout = resources::FindDialogTemplate(id);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->menu.empty(), id != resources::kMainWindowId);
    std::vector<std::string> expected;
    for (const ui::MenuItem& item : layout->menu) {
      expected.emplace_back(resources::LoadString(item.captionString));
    }
    this->Open(*layout);
    EXPECT_EQ(this->driver_.MenuCaptions(), expected);
    for (const ui::MenuItem& item : layout->menu) {
      this->driver_.ChooseMenuItem(item.command);
      const auto events = this->Take();
      ASSERT_EQ(Ids(events), std::vector<int>{item.command});
      EXPECT_EQ(events[0].notification, Notification::MenuCommand);
    }
    if (layout->menu.empty()) {
      this->driver_.ChooseMenuItem(ui::kIdAboutCommand);
      EXPECT_TRUE(this->Take().empty());
    }
  }
}

// A file dialog takes only a file that is there, unless the request lets the user name a new
// one (a file the editor is about to write, such as the remote connection's REMOTE.LOG).
TYPED_TEST(DialogContract, AFileDialogTakesANewNameOnlyWhenTheRequestAllowsIt) {
  TempDir folder;
  WriteText(folder / "there.LOG", "synthetic");
  for (const bool mayNameNewFile : {false, true}) {
    SCOPED_TRACE(mayNameNewFile);
    const ui::FileRequest request{.filter = "ﾘﾓｰﾄ接続ﾌｧｲﾙ|*.LOG||",
                                  .defaultExtension = "LOG",
                                  .initialFolder = platform::Utf8OfPath(folder.path()),
                                  .mayNameNewFile = mayNameNewFile};
    const auto there = this->driver_.TypeFileName(request, folder / "there.LOG");
    ASSERT_TRUE(there.has_value());
    EXPECT_EQ(platform::PathFromUtf8(*there), folder / "there.LOG");
    const auto named = this->driver_.TypeFileName(request, folder / "REMOTE.LOG");
    EXPECT_EQ(named.has_value(), mayNameNewFile);
    if (named) {
      EXPECT_EQ(platform::PathFromUtf8(*named), folder / "REMOTE.LOG");
    }
  }
}

// Timers and posted tasks need no dialog: only the host and the passing of time. Real waits
// stay short, with room on each side for a slow machine: a timer is checked well before its
// delay and again well after it.
using std::chrono_literals::operator""ms;

TYPED_TEST(DialogContract, ATimerRunsOnceFromTheEventLoopAfterItsDelayAndMayStartAnother) {
  ui::Host& host = this->driver_.Host();
  int fired = 0;
  int chained = 0;
  ui::Timer next;
  ui::Timer timer = host.StartTimer(60ms, [&] {
    ++fired;
    next = host.StartTimer(0ms, [&] { ++chained; });
    EXPECT_EQ(chained, 0) << "a timer ran inside the call that started it";
  });
  EXPECT_EQ(fired, 0) << "a timer ran inside the call that started it";
  this->driver_.Advance(20ms);
  EXPECT_EQ(fired, 0) << "the timer fired before its delay";
  this->driver_.Advance(100ms);
  EXPECT_EQ(fired, 1);
  this->driver_.Advance(60ms);
  EXPECT_EQ(fired, 1) << "a one-shot timer fired again";
  EXPECT_EQ(chained, 1) << "a timer started by a timer's task";
}

TYPED_TEST(DialogContract, ACancelledOrDestroyedTimerNeverFires) {
  ui::Host& host = this->driver_.Host();
  std::array<int, 4> fired{};
  ui::Timer cancelled = host.StartTimer(10ms, [&] { ++fired[0]; });
  {
    ui::Timer dropped = host.StartTimer(10ms, [&] { ++fired[1]; });
  }
  ui::Timer moved = host.StartTimer(10ms, [&] { ++fired[2]; });
  ui::Timer kept = std::move(moved);  // the timer goes with its handle
  ui::Timer replaced = host.StartTimer(10ms, [&] { ++fired[3]; });
  replaced = ui::Timer{};
  cancelled.Cancel();
  cancelled.Cancel();
  this->driver_.Advance(60ms);
  EXPECT_EQ(fired, (std::array<int, 4>{0, 0, 1, 0}));
  kept.Cancel();  // spent: nothing to do
}

TYPED_TEST(DialogContract, PostedTasksRunOnTheUiThreadInTheirOrderNeverInsideTheCall) {
  ui::Host& host = this->driver_.Host();
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  const auto task = [&order, &threads](int number) {
    return [&order, &threads, number] {
      order.push_back(number);
      threads.push_back(std::this_thread::get_id());
    };
  };
  host.PostToUiThread(task(0));
  EXPECT_TRUE(order.empty()) << "a task posted on the UI thread ran inside the call";
  constexpr int kPosts = 50;
  std::thread worker([&host, &task] {
    for (int number = 1; number <= kPosts; ++number) host.PostToUiThread(task(number));
  });
  worker.join();
  this->driver_.Advance(10ms);
  std::vector<int> expected(kPosts + 1);
  for (int number = 0; number <= kPosts; ++number) expected[number] = number;
  EXPECT_EQ(order, expected);
  EXPECT_EQ(threads, std::vector<std::thread::id>(order.size(), std::this_thread::get_id()));
}

TYPED_TEST(DialogContract, TasksNotYetRunWhenTheHostGoesAreDroppedUnrun) {
  ui::Host& host = this->driver_.Host();
  int ran = 0;
  const auto held = std::make_shared<int>(0);  // counts the tasks still kept anywhere
  host.PostToUiThread([&ran, held] { ++ran; });
  ui::Timer timer = host.StartTimer(0ms, [&ran, held] { ++ran; });
  this->driver_.RenewHost();
  EXPECT_EQ(held.use_count(), 1) << "a task outlived its host";
  this->driver_.Advance(30ms);
  EXPECT_EQ(ran, 0);
  timer.Cancel();  // its host is gone: nothing to do
}

}  // namespace
}  // namespace zelvan::testing
