// Each dialog as the dialog manager builds it from its template: every control with its ID,
// class, styles, caption, initial state and place, the dialog's font and frame, and captions
// that fit their controls in that font.

#include "win32/system.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "conformance/win32_driver.h"
#include "resources/dialog_templates.h"
#include "resources/message_ids.h"
#include "resources/string_table.h"
#include "support/recording_controller.h"
#include "win32/wide_text.h"
#include "win32/win32_dialog.h"
#include "win32/window_watch.h"

namespace zelvan::testing {
namespace {

using ui::ControlKind;

// Gives the window class the dialog manager must create for each control kind. The button kinds
// share one class and differ by style, and the static kinds do likewise. A kind not in the switch
// gets an empty string, so its class check fails.
std::wstring ClassFor(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::AutoCheckBox:
    case ControlKind::AutoRadioButton:
    case ControlKind::GroupBox:
      return L"Button";
    case ControlKind::EditBox:
      return L"Edit";
    case ControlKind::StaticLabel:
    case ControlKind::Icon:
    case ControlKind::ColourSwatch:
      return L"Static";
    case ControlKind::DropDownList:
      return L"ComboBox";
    case ControlKind::SpinButton:
      return L"msctls_updown32";
    case ControlKind::ListView:
      return L"SysListView32";
  }
  return {};
}

// Gives the BS_ type each button kind's style must carry, or -1 for any kind that is not a button,
// which tells the caller to skip the type check.
LONG ButtonType(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
      return BS_PUSHBUTTON;
    case ControlKind::DefaultPushButton:
      return BS_DEFPUSHBUTTON;
    case ControlKind::AutoCheckBox:
      return BS_AUTOCHECKBOX;
    case ControlKind::AutoRadioButton:
      return BS_AUTORADIOBUTTON;
    case ControlKind::GroupBox:
      return BS_GROUPBOX;
    default:
      return -1;
  }
}

RECT InDialog(HWND dialog, HWND control) {
  RECT area{};
  GetWindowRect(control, &area);
  // A RECT is two POINTs, so mapping two points from the screen (nullptr) moves both corners.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
  return area;
}

// Where the dialog manager puts a rectangle of dialog units: its corner and its size are
// converted apart, so the far edge is the corner plus the size.
RECT Pixels(HWND dialog, const ui::DialogRect& rect) {
  // Width and height travel in right and bottom so that MapDialogRect scales them as sizes; the
  // return then adds each size to its converted corner.
  RECT corner{rect.x, rect.y, rect.width, rect.height};
  MapDialogRect(dialog, &corner);
  return {corner.left, corner.top, corner.left + corner.right, corner.top + corner.bottom};
}

// Runs once per ID from AllDialogIds: it opens that template through the Win32 driver and keeps
// its window. A failed ASSERT in SetUp ends the test before its body runs.
class RenderedDialog : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    layout_ = resources::FindDialogTemplate(GetParam());
    ASSERT_NE(layout_, nullptr);
    driver_.Open(*layout_, controller_);
    window_ = driver_.Dialog().Window();
    ASSERT_NE(window_, nullptr);
  }

  const ui::DialogTemplate* layout_ = nullptr;
  RecordingController controller_;
  Win32Driver driver_;
  HWND window_ = nullptr;
};

TEST_P(RenderedDialog, EveryControlHasItsIdClassStylesCaptionInitialStateAndPlace) {
  const auto& windows = driver_.Dialog().ControlWindows();
  std::vector<HWND> children;
  for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  // This is fatal on a count mismatch, since the loop below pairs template controls with windows
  // by index.
  ASSERT_EQ(children.size(), layout_->controls.size());
  EXPECT_EQ(windows, children) << "template order is the windows' order, and so the tab order";

  for (std::size_t i = 0; i < layout_->controls.size(); ++i) {
    const ui::ControlTemplate& control = layout_->controls[i];
    SCOPED_TRACE(std::to_string(i) + " id " + std::to_string(control.id) + " \"" +
                 std::string(control.caption) + "\"");
    HWND window = windows[i];
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_EQ(GetDlgCtrlID(window), control.id);
    EXPECT_EQ(ClassOf(window), ClassFor(control.kind));
    if (const LONG type = ButtonType(control.kind); type >= 0) {
      // A push button with the focus wears the default button's frame, as the dialog
      // manager shows which button Enter presses.
      const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
      // Either push type is accepted for either push kind; the other button kinds must have
      // exactly their own type.
      if (push) {
        EXPECT_TRUE((style & BS_TYPEMASK) == BS_PUSHBUTTON ||
                    (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
      } else {
        EXPECT_EQ(style & BS_TYPEMASK, type);
      }
    }
    EXPECT_EQ((style & WS_GROUP) != 0, control.groupStart);
    EXPECT_EQ((style & WS_DISABLED) != 0, control.disabled);
    EXPECT_EQ((style & WS_VISIBLE) != 0, !control.hidden);
    // A radio's WS_TABSTOP is not compared: within a group the tab stop goes to the checked radio,
    // so it follows the check rather than the template.
    if (control.kind != ControlKind::AutoRadioButton) {
      EXPECT_EQ((style & WS_TABSTOP) != 0, control.tabStop);
    }
    switch (control.kind) {
      case ControlKind::EditBox:
        // An edit box starts empty whatever its caption is, and its ES_NUMBER follows digitsOnly.
        EXPECT_EQ(TextOf(window), L"");
        EXPECT_EQ((style & ES_NUMBER) != 0, control.digitsOnly);
        break;
      case ControlKind::SpinButton: {
        // The buddy must be the window made for the control that the template names by id.
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(window, UDM_GETBUDDY, 0, 0)),
                  driver_.Dialog().ControlWindow(control.buddy));
        // The dialog writes the box by the shared rule; the control never does.
        EXPECT_EQ(style & UDS_SETBUDDYINT, 0);
        break;
      }
      case ControlKind::Icon:
        EXPECT_NE(SendMessageW(window, STM_GETICON, 0, 0), 0) << "the program icon";
        break;
      case ControlKind::DropDownList:
        // A drop-down list opens with no items and shows at most kMaxListRows rows when opened.
        EXPECT_EQ(SendMessageW(window, CB_GETCOUNT, 0, 0), 0);
        EXPECT_LE(SendMessageW(window, CB_GETMINVISIBLE, 0, 0), ui::kMaxListRows);
        break;
      case ControlKind::ColourSwatch: {
        // The dialog answers the swatch's colour question with a brush of the colour set.
        driver_.Dialog().SetColour(control.id, ui::Rgb{1, 2, 3});
        HDC dc = GetDC(window);
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(window_, WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(window)));
        ReleaseDC(window, dc);
        LOGBRUSH described{};
        ASSERT_NE(brush, nullptr);
        GetObjectW(brush, sizeof described, &described);
        EXPECT_EQ(described.lbColor, RGB(1, 2, 3));
        driver_.Dialog().SetColour(control.id, std::nullopt);
        break;
      }
      default:
        EXPECT_EQ(win32::Utf8(TextOf(window)), control.caption);
        break;
    }

    const RECT place = InDialog(window_, window);
    const RECT wanted = Pixels(window_, control.rect);
    EXPECT_EQ(place.left, wanted.left);
    EXPECT_EQ(place.top, wanted.top);
    // An icon's right edge is skipped for the same reason as its bottom below.
    if (control.kind != ControlKind::Icon) {
      EXPECT_EQ(place.right, wanted.right);
    }
    // A list's template height is its opened height; an icon keeps the icon's size.
    if (control.kind != ControlKind::Icon && control.kind != ControlKind::DropDownList) {
      EXPECT_EQ(place.bottom, wanted.bottom);
    }
  }
}

TEST_P(RenderedDialog, TheFontIsTheLayoutsAtItsSizeAndWritesJapanese) {
  auto* font = reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTW logical{};
  GetObjectW(font, sizeof logical, &logical);
  EXPECT_EQ(std::wstring(logical.lfFaceName), win32::Wide(layout_->fontName));
  HDC screen = GetDC(nullptr);
  // Converts points to pixels: a 9-point font on a 96-dpi screen gives -MulDiv(9, 96, 72) = -12,
  // and the minus sign asks for character height rather than cell height.
  EXPECT_EQ(logical.lfHeight, -MulDiv(layout_->fontPoints, GetDeviceCaps(screen, LOGPIXELSY), 72));
  // The font goes into the screen DC for the glyph lookups, and the old object goes back before
  // the DC is released.
  HGDIOBJ old = SelectObject(screen, font);
  // Every caption's characters are in the font (no substitute boxes).
  for (const auto& control : layout_->controls) {
    const std::wstring caption = win32::Wide(control.caption);
    std::vector<WORD> glyphs(caption.size());
    GetGlyphIndicesW(screen, caption.c_str(), static_cast<int>(caption.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    for (std::size_t i = 0; i < caption.size(); ++i) {
      // A line break only lays out lines and needs no glyph.
      if (caption[i] == L'\n') continue;
      EXPECT_NE(glyphs[i], 0xFFFF) << win32::Utf8(caption) << " at " << i;
    }
  }
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
}

// What a user reads: every caption whole inside its control in the dialog's font. A check
// box or radio gives the first part of its width to its box.
TEST_P(RenderedDialog, CaptionsFitTheirControls) {
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0)));
  // This is the width a check box or radio spends on its box: the check mark plus an edge on each
  // side.
  const int box = GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE) * 2;
  for (std::size_t i = 0; i < layout_->controls.size(); ++i) {
    const ui::ControlTemplate& control = layout_->controls[i];
    // Controls with no caption and edit boxes show no caption, so they are skipped.
    if (control.caption.empty() || control.kind == ControlKind::EditBox) continue;
    SCOPED_TRACE(std::string(control.caption));
    const RECT place = InDialog(window_, driver_.Dialog().ControlWindows()[i]);
    int room = place.right - place.left;
    UINT format = DT_CALCRECT | DT_NOPREFIX;
    switch (control.kind) {
      case ControlKind::AutoCheckBox:
      case ControlKind::AutoRadioButton:
        room -= box;
        break;
      case ControlKind::PushButton:
      case ControlKind::DefaultPushButton:
        room -= 2 * GetSystemMetrics(SM_CXEDGE);
        break;
      case ControlKind::GroupBox:
        room -= 16;
        break;
      case ControlKind::StaticLabel:
        // Only a label may wrap, and its fit is then judged by the height the wrapped text needs.
        format |= DT_WORDBREAK;
        break;
      default:
        break;
    }
    const std::wstring caption = win32::Wide(control.caption);
    // With DT_CALCRECT nothing is drawn: DrawTextW sets right to a single line's width, or, for a
    // label, breaks lines at room and sets bottom to the wrapped height.
    RECT needed{0, 0, room, 0};
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &needed, format);
    EXPECT_LE(needed.right, room);
    // A group box's caption sits on its frame, so only its width is checked.
    if (control.kind != ControlKind::GroupBox) {
      EXPECT_LE(needed.bottom, place.bottom - place.top);
    }
  }
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
}

TEST_P(RenderedDialog, AFixedFrameWithCaptionAndCloseBoxAndTheMenuOnlyOnTheMainWindow) {
  const LONG style = GetWindowLongW(window_, GWL_STYLE);
  // The window must have a caption and a close box, with no sizing border and no minimize or
  // maximize box: a fixed-size window.
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_EQ(win32::Utf8(TextOf(window_)), layout_->title);
  RECT client{};
  GetClientRect(window_, &client);
  // The client area must be the template's size converted to pixels.
  const RECT wanted = Pixels(window_, {0, 0, layout_->rect.width, layout_->rect.height});
  EXPECT_EQ(client.right, wanted.right);
  EXPECT_EQ(client.bottom, wanted.bottom);

  // FALSE returns the window's current system menu, holding any items the program added, rather
  // than resetting it.
  HMENU menu = GetSystemMenu(window_, FALSE);
  ASSERT_NE(menu, nullptr);
  // Our items follow the system's own (SC_... at 0xF000 and above) after one separator.
  std::vector<std::wstring> items;
  int first = -1;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const UINT id = GetMenuItemID(menu, i);
    // Skips separators (ID 0), submenu items (-1) and system commands, so only the program's own
    // items are collected.
    if (id == 0 || id == static_cast<UINT>(-1) || id >= 0xF000) continue;
    if (first < 0) first = i;
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    items.push_back(text);
  }
  std::vector<std::wstring> expected;
  for (const ui::MenuItem& item : layout_->menu) {
    expected.push_back(win32::Wide(resources::LoadString(item.captionString)));
  }
  EXPECT_EQ(items, expected);
  // first is 0 when program items open the menu and -1 when there are none; in neither case is
  // there a position before it to check.
  if (first > 0) {
    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(first - 1), MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));
  }
}

// Each test above runs once per template ID and is named by that ID, for example Dialog501 for ID
// 501.
INSTANTIATE_TEST_SUITE_P(Templates, RenderedDialog, ::testing::ValuesIn(resources::AllDialogIds()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Dialog" + std::to_string(info.param);
                         });

// The main window stands alone with a task-bar button and the program icon; the windows over
// it belong to it and have neither.
TEST(DialogFrame, OnlyAnUnownedWindowGetsATaskBarButtonAndTheIcon) {
  RecordingController controller;
  Win32Driver driver;
  driver.Open(resources::MainWindowTemplate(), controller);
  HWND main = driver.Dialog().Window();
  // The unowned main window must show on the task bar and carry both icons.
  EXPECT_NE(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  EXPECT_NE(SendMessageW(main, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(main, WM_GETICON, ICON_SMALL, 0), 0);

  win32::Win32Dialog owned(resources::AboutDialogTemplate(), controller);
  // The About dialog is created directly with main as its owner, as the dialogs over the main
  // window are.
  HWND about = owned.Create(main);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(GetWindow(about, GW_OWNER), main);
  EXPECT_EQ(GetWindowLongW(about, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  EXPECT_EQ(SendMessageW(about, WM_GETICON, ICON_BIG, 0), 0);
}

}  // namespace
}  // namespace zelvan::testing
