// What every front end must do is checked in tests/conformance. These are the routes only a
// desktop has, on the Win32 front end: arrow keys, Tab, Enter, F1, the clipboard.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "conformance/win32_driver.h"
#include "resources/control_builders.h"
#include "resources/dialog_templates.h"
#include "resources/main_window_ids.h"
#include "support/recording_controller.h"
#include "win32/win32_dialog.h"

namespace zelvan::testing {
namespace {

using namespace resources::build;
using ui::Notification;

constexpr auto kControls = std::to_array<ui::ControlTemplate>({
    DefaultButton(1, "OK", {150, 7, 50, 14}),
    Button(2, "キャンセル", {150, 24, 50, 14}),
    Button(3, "push", {150, 41, 50, 14}),
    FirstRadio(20, "a", {7, 31, 60, 10}),
    Radio(21, "b", {7, 53, 60, 10}),
    Radio(22, "c", {7, 65, 60, 10}),
    Edit(40, {75, 7, 40, 12}),
    Spin(41, 40, {115, 7, 10, 12}),
    DigitsEdit(50, {75, 24, 40, 12}),
});

constexpr ui::DialogTemplate kDialog{.id = 501,
                                     .title = "input",
                                     .rect = {0, 0, 210, 90},
                                     .fontName = resources::kDialogFont,
                                     .controls = kControls};

class OpenDialog : public ::testing::Test {
 protected:
  ui::Dialog& Open(const ui::DialogTemplate& layout = kDialog) {
    return driver_.Open(layout, controller_);
  }
  std::vector<std::pair<int, Notification>> Take() {
    std::vector<std::pair<int, Notification>> seen;
    for (const Event& event : std::exchange(controller_.events, {})) {
      seen.emplace_back(event.id, event.notification);
    }
    return seen;
  }

  RecordingController controller_;
  Win32Driver driver_;
};

TEST_F(OpenDialog, ArrowKeysInABoxStepItsSpinInsideTheRange) {
  ui::Dialog& dialog = Open();
  dialog.SetSpinRange(41, 0, 3);
  dialog.SetText(40, "2");
  dialog.Focus(40);
  Take();
  const struct {
    UINT key;
    const char* text;
  } presses[] = {{VK_UP, "3"}, {VK_UP, "3"}, {VK_DOWN, "2"}, {VK_DOWN, "1"}};
  for (const auto& press : presses) {
    driver_.PressKey(press.key);
    EXPECT_EQ(dialog.Text(40), press.text);
  }
  // The end of the range neither rewrites the box nor reports a change.
  EXPECT_EQ(Take().size(), 3u);

  dialog.Enable(41, false);
  driver_.PressKey(VK_UP);
  EXPECT_EQ(dialog.Text(40), "1") << "a disabled spin does not step";
  EXPECT_TRUE(Take().empty());
}

TEST_F(OpenDialog, ADigitsOnlyBoxTakesOnlyDigitsTypedOrPasted) {
  ui::Dialog& dialog = Open();
  dialog.Focus(50);
  // A full-width digit from a Japanese input method is taken as its ASCII form.
  for (const wchar_t ch : std::wstring(L"1a-2３")) driver_.TypeChar(ch);
  EXPECT_EQ(dialog.Text(50), "123");

  const auto paste = [&](const wchar_t* text) {
    ASSERT_TRUE(OpenClipboard(driver_.Dialog().Window()));
    EmptyClipboard();
    const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    driver_.TypeChar(0x16);  // Ctrl+V
  };
  paste(L"4５");
  EXPECT_EQ(dialog.Text(50), "12345");
  paste(L"5x6");  // turned away whole
  EXPECT_EQ(dialog.Text(50), "12345");
}

// In a box, Enter first says the user is done with it, then does what it always did.
TEST_F(OpenDialog, EnterPressesTheFocusedButtonOrTheDefaultAndNothingElse) {
  using Reports = std::vector<std::pair<int, Notification>>;
  ui::Dialog& dialog = Open();
  const struct {
    int focus;
    Reports reports;
  } cases[] = {
      {40, {{40, Notification::EditFinished}, {1, Notification::Clicked}}},
      {3, {{3, Notification::Clicked}}},
      {2, {{2, Notification::Clicked}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus);
    dialog.Focus(c.focus);
    Take();
    driver_.PressKey(VK_RETURN);
    EXPECT_EQ(Take(), c.reports);
  }

  // The main window has no default button: Enter in a value box must not end the run.
  ui::Dialog& main = Open(resources::MainWindowTemplate());
  main.Focus(main_window_ids::kAttenuatorBox);
  Take();
  driver_.PressKey(VK_RETURN);
  EXPECT_EQ(Take(), (Reports{{main_window_ids::kAttenuatorBox, Notification::EditFinished}}));
  EXPECT_TRUE(driver_.IsOpen());
}

TEST_F(OpenDialog, ArrowKeysWalkTheGroupsRadiosAndClickThem) {
  ui::Dialog& dialog = Open();
  dialog.SetChecked(20, true);
  dialog.Focus(20);
  Take();
  driver_.PressKey(VK_DOWN);
  EXPECT_EQ(driver_.Focused(), 21);
  EXPECT_TRUE(dialog.IsChecked(21));
  EXPECT_FALSE(dialog.IsChecked(20));
  EXPECT_EQ(Take(), (std::vector<std::pair<int, Notification>>{{21, Notification::Clicked}}));
}

TEST_F(OpenDialog, TabVisitsTheTabStopsInTemplateOrderEnteringAGroupAtItsCheckedRadio) {
  ui::Dialog& dialog = Open();
  dialog.SetChecked(21, true);
  dialog.Focus(1);
  std::vector<int> visited{driver_.Focused()};
  for (int press = 0; press < 5; ++press) {
    driver_.PressKey(VK_TAB);
    visited.push_back(driver_.Focused());
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 21, 40, 50}));
}

// A control that can no longer be used does not keep the keyboard: the focus moves on to the
// next tab stop, as Tab would, and the keys reach it.
TEST_F(OpenDialog, TheFocusLeavesAControlThatIsDisabledOrHidden) {
  const struct {
    const char* label;
    void (*barrier)(ui::Dialog&, int);
  } cases[] = {
      {"disabled", [](ui::Dialog& dialog, int id) { dialog.Enable(id, false); }},
      {"hidden", [](ui::Dialog& dialog, int id) { dialog.Show(id, false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ui::Dialog& dialog = Open();
    dialog.Focus(3);
    c.barrier(dialog, 3);
    EXPECT_EQ(driver_.Focused(), 20);
    dialog.Focus(40);
    c.barrier(dialog, 40);
    EXPECT_EQ(driver_.Focused(), 50);
    Take();
    driver_.TypeChar(L'7');
    EXPECT_EQ(dialog.Text(50), "7");
  }
}

TEST_F(OpenDialog, F1IsTheAboutItemFromAnywhereInTheMainWindowOnly) {
  ui::Dialog& main = Open(resources::MainWindowTemplate());
  for (const int focus : {main_window_ids::kAttenuatorBox, main_window_ids::kReadButton,
                          main_window_ids::kFlashAirCheck}) {
    SCOPED_TRACE(focus);
    main.Focus(focus);
    Take();
    driver_.PressKey(VK_F1);
    EXPECT_EQ(Take(), (std::vector<std::pair<int, Notification>>{
                          {ui::kIdAboutCommand, Notification::MenuCommand}}));
  }
  Open(resources::ProgramDialogTemplate());
  Take();
  driver_.PressKey(VK_F1);
  EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace zelvan::testing
