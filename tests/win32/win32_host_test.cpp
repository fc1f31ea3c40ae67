// The host's windows as a user meets them: message boxes with the program's name as caption
// over the topmost shown dialog, modal dialogs stacked over each other, the common file and
// colour dialogs, and the progress window of a card exchange.

#include "win32/win32_host.h"

#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conformance/win32_driver.h"
#include "resources/busy_dialog_ids.h"
#include "resources/control_builders.h"
#include "resources/dialog_templates.h"
#include "resources/string_table.h"
#include "support/recording_controller.h"
#include "support/temp_dir.h"
#include "win32/busy_window.h"
#include "win32/wide_text.h"
#include "win32/win32_dialog.h"
#include "win32/window_watch.h"

namespace zelvan::testing {
namespace {

using namespace resources::build;
using ui::Answer;
using ui::MessageStyle;

// The text and the buttons of a message box.
struct BoxSeen {
  HWND owner = nullptr;
  std::wstring text;
  std::vector<int> buttons;
};

BoxSeen Read(HWND box) {
  BoxSeen seen;
  seen.owner = GetWindow(box, GW_OWNER);
  seen.text = TextOf(GetDlgItem(box, 0xFFFF));
  for (const int button : {IDOK, IDCANCEL, IDYES, IDNO}) {
    HWND window = GetDlgItem(box, button);
    if (window && IsWindowVisible(window)) seen.buttons.push_back(button);
  }
  return seen;
}

TEST(Win32HostMessage, EachStyleShowsItsButtonsAndAnswersWithTheButtonPressed) {
  const struct {
    MessageStyle style;
    UINT bits;
    std::vector<int> buttons;
    int press;
    Answer answer;
  } cases[] = {
      {MessageStyle::Report, MB_OK | MB_ICONEXCLAMATION, {IDOK}, IDOK, Answer::Ok},
      {MessageStyle::Question, MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDNO, Answer::No},
      {MessageStyle::SaveQuestion,
       MB_YESNOCANCEL | MB_ICONQUESTION,
       {IDCANCEL, IDYES, IDNO},
       IDCANCEL,
       Answer::Cancel},
      {MessageStyle::SaveQuestion,
       MB_YESNOCANCEL | MB_ICONQUESTION,
       {IDCANCEL, IDYES, IDNO},
       IDYES,
       Answer::Yes},
      {MessageStyle::ConfirmQuestion,
       MB_OKCANCEL | MB_ICONQUESTION,
       {IDOK, IDCANCEL},
       IDOK,
       Answer::Ok},
      {MessageStyle::Warning, MB_OK | MB_ICONWARNING, {IDOK}, IDOK, Answer::Ok},
  };
  win32::PrepareFrontEnd();
  win32::Win32Host host;
  const std::string args[] = {"STARTUP.XML"};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    EXPECT_EQ(win32::MessageBoxStyle(c.style), c.bits | MB_DEFBUTTON1);
    BoxSeen seen;
    Answer answer{};
    {
      WindowWatch watch([&, ui = GetCurrentThreadId()] {
        HWND box = WaitForDialog(ui, L"Zelvan");
        if (!box) return;
        seen = Read(box);
        PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(c.press), 0);
      });
      answer = host.Message(109, c.style, args);
    }
    EXPECT_EQ(seen.text, win32::Wide(resources::FormatMessage(109, args)));
    EXPECT_EQ(seen.buttons, c.buttons);
    EXPECT_EQ(seen.owner, nullptr) << "before any window shows, the box stands alone";
    EXPECT_EQ(answer, c.answer);
  }
}

TEST(Win32HostMessage, ABoxClosedWithoutItsButtonsAnswersWithTheWayOutItOffers) {
  EXPECT_EQ(win32::AnswerOf(0, MessageStyle::Report), Answer::Ok);
  EXPECT_EQ(win32::AnswerOf(0, MessageStyle::Question), Answer::No);
  EXPECT_EQ(win32::AnswerOf(0, MessageStyle::SaveQuestion), Answer::Cancel);
  EXPECT_EQ(win32::AnswerOf(0, MessageStyle::ConfirmQuestion), Answer::Cancel);
}

constexpr auto kOuterControls = std::to_array<ui::ControlTemplate>({
    Button(3, "open", {7, 7, 50, 14}),
});
constexpr ui::DialogTemplate kOuter{.id = 601,
                                    .title = "outer",
                                    .rect = {0, 0, 120, 40},
                                    .fontName = resources::kDialogFont,
                                    .controls = kOuterControls};
constexpr ui::DialogTemplate kInner{.id = 602,
                                    .title = "inner",
                                    .rect = {0, 0, 100, 30},
                                    .fontName = resources::kDialogFont,
                                    .controls = kOuterControls};

// A click on "open" in the outer dialog runs the inner one modally over it; a click there
// shows a message over the inner one. The user answers and both end.
TEST(Win32HostModal, DialogsOpenModallyOverTheTopmostAndMessagesOverThem) {
  win32::PrepareFrontEnd();
  win32::Win32Host host;
  RecordingController outer;
  RecordingController inner;
  outer.onCommand = [&](ui::Dialog& dialog, int id, ui::Notification) {
    if (id == 3) dialog.End(host.RunModal(kInner, inner) + 10);
  };
  inner.onCommand = [&](ui::Dialog& dialog, int id, ui::Notification) {
    if (id == 3) dialog.End(host.Message(109, MessageStyle::Report) == Answer::Ok ? 5 : 6);
  };
  struct {
    HWND outer = nullptr;
    HWND inner = nullptr;
    HWND innerOwner = nullptr;
    bool outerEnabled = true;
    bool outerTaskBar = false;
    bool innerTaskBar = true;
    BoxSeen box;
  } seen;
  int result = 0;
  {
    WindowWatch watch([&, ui = GetCurrentThreadId()] {
      seen.outer = WaitForDialog(ui, L"outer");
      if (!seen.outer) return;
      seen.outerTaskBar = GetWindowLongW(seen.outer, GWL_EXSTYLE) & WS_EX_APPWINDOW;
      PostMessageW(seen.outer, WM_COMMAND, MAKEWPARAM(3, BN_CLICKED), 0);
      seen.inner = WaitForDialog(ui, L"inner");
      if (!seen.inner) return;
      seen.innerOwner = GetWindow(seen.inner, GW_OWNER);
      seen.outerEnabled = IsWindowEnabled(seen.outer);
      seen.innerTaskBar = GetWindowLongW(seen.inner, GWL_EXSTYLE) & WS_EX_APPWINDOW;
      PostMessageW(seen.inner, WM_COMMAND, MAKEWPARAM(3, BN_CLICKED), 0);
      HWND box = WaitForDialog(ui, L"Zelvan");
      if (!box) return;
      seen.box = Read(box);
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    result = host.RunModal(kOuter, outer);
  }
  ASSERT_NE(seen.inner, nullptr);
  EXPECT_EQ(result, 15);
  EXPECT_EQ(seen.innerOwner, seen.outer);
  EXPECT_FALSE(seen.outerEnabled) << "the window below a modal dialog takes no input";
  EXPECT_TRUE(seen.outerTaskBar);
  EXPECT_FALSE(seen.innerTaskBar);
  EXPECT_EQ(seen.box.owner, seen.inner);
  EXPECT_EQ(host.Top(), nullptr);
}

TEST(Win32HostModal, ADialogEndedDuringItsInitialisationReturnsWithoutShowing) {
  win32::PrepareFrontEnd();
  win32::Win32Host host;
  RecordingController controller;
  bool shown = false;
  controller.onInit = [&](ui::Dialog& dialog) {
    shown = host.VisibleTop() != nullptr;
    dialog.End(7);
  };
  EXPECT_EQ(host.RunModal(kOuter, controller), 7);
  EXPECT_FALSE(shown);
}

// The colour dialog's boxes for red, green and blue.
constexpr int kRedBox = 706;
constexpr int kGreenBox = 707;
constexpr int kBlueBox = 708;

TEST(Win32HostColour, TheColourDialogStartsAtThePresetAndCancelGivesNothing) {
  win32::PrepareFrontEnd();
  win32::Win32Host host;
  for (const bool take : {true, false}) {
    SCOPED_TRACE(take);
    std::vector<std::wstring> shown;
    std::optional<ui::Rgb> chosen;
    {
      WindowWatch watch([&, ui = GetCurrentThreadId()] {
        // The dialog's own title is the system's; find it by its red, green and blue boxes.
        HWND dialog = WaitForWindowWith(ui, kRedBox);
        if (!dialog) return;
        for (const int box : {kRedBox, kGreenBox, kBlueBox})
          shown.push_back(TextOf(GetDlgItem(dialog, box)));
        PostMessageW(dialog, WM_COMMAND, take ? IDOK : IDCANCEL, 0);
      });
      chosen = host.PickColour({10, 200, 30});
    }
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"10", L"200", L"30"}));
    if (take) {
      EXPECT_EQ(chosen, (ui::Rgb{10, 200, 30}));
    } else {
      EXPECT_FALSE(chosen.has_value());
    }
  }
}

// The common file dialog opens in the request's folder with its name and its filter, and
// hands back the chosen file's full path in UTF-8, Japanese names included; the working folder
// stays where it was.
TEST(Win32HostFile, OpensInTheRequestsFolderAndReturnsTheChosenPath) {
  win32::PrepareFrontEnd();
  win32::Win32Host host;
  TempDir scratch;
  const std::filesystem::path folder = scratch.path() / std::filesystem::path(u8"ソラン");
  std::filesystem::create_directories(folder);
  std::ofstream(folder / std::filesystem::path(u8"ソランmain0716.KPX")) << "synthetic";
  const std::filesystem::path before = std::filesystem::current_path();
  const ui::FileRequest request{.filter = "ﾒｲﾝﾌﾟﾛｸﾞﾗﾑ|*.KPX||",
                                .defaultExtension = "KPX",
                                .initialName = "",
                                .initialFolder = win32::Utf8(folder.wstring())};
  for (const bool take : {true, false}) {
    SCOPED_TRACE(take);
    std::wstring filterShown;
    std::optional<std::string> chosen;
    {
      WindowWatch watch([&, ui = GetCurrentThreadId()] {
        HWND dialog = nullptr;
        for (int tries = 0; tries < 500 && !dialog; ++tries) {
          EnumThreadWindows(
              ui,
              [](HWND window, LPARAM found) -> BOOL {
                if (IsWindowVisible(window) && GetDlgItem(window, cmb1)) {
                  *reinterpret_cast<HWND*>(found) = window;
                  return FALSE;
                }
                return TRUE;
              },
              reinterpret_cast<LPARAM>(&dialog));
          if (!dialog) Sleep(20);
        }
        if (!dialog) return;
        filterShown = TextOf(GetDlgItem(dialog, cmb1));
        if (!take) {
          PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
          return;
        }
        HWND name = GetDlgItem(dialog, cmb13);
        if (!name) name = GetDlgItem(dialog, edt1);
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"ソランmain0716.KPX"));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      });
      chosen = host.OpenFile(request);
    }
    EXPECT_EQ(filterShown, L"ﾒｲﾝﾌﾟﾛｸﾞﾗﾑ");
    if (take) {
      ASSERT_TRUE(chosen.has_value());
      EXPECT_EQ(win32::Wide(*chosen),
                (folder / std::filesystem::path(u8"ソランmain0716.KPX")).wstring());
    } else {
      EXPECT_FALSE(chosen.has_value());
    }
    EXPECT_EQ(std::filesystem::current_path(), before);
  }
}

// Timers and posted tasks come as messages to a window of the host's, so the loop of a modal
// window runs them too: here they are what closes the message box.
TEST(Win32HostTasks, TimersAndPostedTasksRunWhileAModalBoxIsUp) {
  win32::Win32Host host;
  const DWORD ui = GetCurrentThreadId();
  bool posted = false;
  bool closedByTimer = false;
  host.PostToUiThread([&] { posted = true; });
  ui::Timer timer = host.StartTimer(std::chrono::milliseconds(50), [&] {
    HWND box = WaitForDialog(ui, L"Zelvan", std::chrono::seconds(1));
    closedByTimer = box != nullptr;
    if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  // A box the timer missed is cancelled after a while: the test fails instead of hanging.
  WindowWatch watch([] {});
  host.Message(109, MessageStyle::Report);
  EXPECT_TRUE(posted);
  EXPECT_TRUE(closedByTimer);
}

TEST(Win32HostBusy, AnExchangeThatEndsAtOnceShowsOnlyTheWaitCursor) {
  EXPECT_FALSE(win32::WaitCursorWanted());
  {
    win32::BusyWindow busy(nullptr, "STARTUP.XML", std::chrono::seconds(30));
    EXPECT_TRUE(busy.Poll({}));
    EXPECT_EQ(busy.Window(), nullptr);
    EXPECT_TRUE(win32::WaitCursorWanted());
  }
  EXPECT_FALSE(win32::WaitCursorWanted());
}

// Past its delay an exchange gets a modal window over the shown one, naming the file and
// counting the bytes, with a normal cursor over its button. キャンセル makes the next poll say
// stop; the window stays up, and modal, until the exchange has ended, and then goes.
TEST(Win32HostBusy, ALongExchangeShowsTheFileAndTheBytesAndCanBeStopped) {
  RecordingController controller;
  Win32Driver driver;
  driver.Open(kOuter, controller);
  HWND owner = driver.Dialog().Window();
  HWND shown = nullptr;
  {
    win32::BusyWindow busy(owner, "ソランmain0716.KPX", std::chrono::milliseconds(0));
    EXPECT_TRUE(busy.Poll({.bytes = 1234, .total = 154398}));
    ASSERT_NE(busy.Window(), nullptr);
    win32::Win32Dialog& window = *busy.Window();
    shown = window.Window();
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_EQ(GetWindow(shown, GW_OWNER), owner);
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_FALSE(win32::WaitCursorWanted());
    EXPECT_EQ(window.Text(busy_dialog_ids::kItemLabel), "ソランmain0716.KPX");
    EXPECT_EQ(window.Text(busy_dialog_ids::kBytesLabel), "1,234 / 154,398 バイト");

    PostMessageW(window.ControlWindow(ui::kIdCancel), BM_CLICK, 0, 0);
    EXPECT_FALSE(busy.Poll({.bytes = 2000, .total = 154398}));
    EXPECT_FALSE(window.IsEnabled(ui::kIdCancel));
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_FALSE(busy.Poll({.bytes = 2000, .total = 154398}));
  }
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_TRUE(controller.events.empty()) << "nothing reached the window below";
}

}  // namespace
}  // namespace zelvan::testing
