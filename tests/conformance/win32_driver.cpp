#include "conformance/win32_driver.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "win32/wide_text.h"
#include "win32/win32_dialog.h"
#include "win32/win32_host.h"
#include "win32/window_watch.h"

namespace zelvan::testing {

namespace {

constexpr UINT kKeyF1 = 0x004D;

LPARAM PointParam(POINT point) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(point.x)),
                    static_cast<WORD>(static_cast<short>(point.y)));
}

// The window a mouse button at this screen point reaches inside the dialog, found as the
// window system finds it: the children in their stacking order, skipping hidden ones; a
// disabled one ends the search with the dialog itself; one that answers the hit test with
// HTTRANSPARENT (a frame, a label) lets the point through to the next.
HWND WindowAt(HWND dialog, POINT screen) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (!(style & WS_VISIBLE)) continue;
    RECT area{};
    GetWindowRect(child, &area);
    if (!PtInRect(&area, screen)) continue;
    if (style & WS_DISABLED) return dialog;
    if (SendMessageW(child, WM_NCHITTEST, 0, PointParam(screen)) == HTTRANSPARENT) continue;
    return child;
  }
  return dialog;
}

// Where a user clicks a control: on the box of a check box or radio (its middle may lie beyond
// a short caption), in the middle of anything else.
POINT ClickPoint(HWND control) {
  RECT area{};
  GetWindowRect(control, &area);
  wchar_t className[32] = {};
  GetClassNameW(control, className, 32);
  const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
  const bool indicator = std::wstring(className) == L"Button" &&
                         (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON ||
                          type == BS_CHECKBOX || type == BS_RADIOBUTTON);
  const LONG x = indicator ? area.left + 6 : (area.left + area.right) / 2;
  return {x, (area.top + area.bottom) / 2};
}

// The common file dialog of thread ui, once it shows; nullptr when none comes.
HWND WaitForFileDialog(DWORD ui) { return WaitForWindowWith(ui, cmb1); }

}  // namespace

std::optional<std::string> Win32Driver::TypeFileName(const ui::FileRequest& request,
                                                     const std::filesystem::path& file) {
  win32::Win32Host host;
  // A name the dialog refuses brings its own warning and leaves the dialog open: the watch
  // closes both once the steps are done.
  WindowWatch watch([ui = GetCurrentThreadId(), name = file.wstring()] {
    HWND dialog = WaitForFileDialog(ui);
    if (!dialog) return;
    HWND box = GetDlgItem(dialog, cmb13);
    if (!box) box = GetDlgItem(dialog, edt1);
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  return host.OpenFile(request);
}

Win32Driver::Win32Driver() {
  win32::PrepareFrontEnd();
  host_ = std::make_unique<win32::Win32Host>();
}

ui::Host& Win32Driver::Host() { return *host_; }

void Win32Driver::Advance(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  for (;;) {
    Pump();
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds{0}) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
  }
  // What fell due as the span ended.
  Pump();
}

void Win32Driver::RenewHost() {
  host_.reset();
  host_ = std::make_unique<win32::Win32Host>();
}
Win32Driver::~Win32Driver() = default;

ui::Dialog& Win32Driver::Open(const ui::DialogTemplate& layout, ui::DialogController& controller) {
  dialog_.reset();
  layout_ = &layout;
  dialog_ = std::make_unique<win32::Win32Dialog>(layout, controller);
  HWND window = dialog_->Create(nullptr);
  if (!window) {
    ADD_FAILURE() << "the dialog was not created";
  } else if (!dialog_->Ended()) {
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
  }
  Pump();
  return *dialog_;
}

void Win32Driver::Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    HWND window = dialog_ ? dialog_->Window() : nullptr;
    if (window && IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Win32Driver::ClickAt(POINT screen, bool right) {
  HWND target = WindowAt(dialog_->Window(), screen);
  POINT client = screen;
  ScreenToClient(target, &client);
  const UINT down = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
  const UINT up = right ? WM_RBUTTONUP : WM_LBUTTONUP;
  PostMessageW(target, down, right ? MK_RBUTTON : MK_LBUTTON, PointParam(client));
  PostMessageW(target, up, 0, PointParam(client));
  Pump();
}

void Win32Driver::PressKey(UINT key) {
  HWND focus = GetFocus();
  HWND target = focus ? focus : dialog_->Window();
  PostMessageW(target, WM_KEYDOWN, key, 1);
  // The window system's keyboard handling follows a key-down of F1 with WM_KEYF1 (0x4D, a
  // message the headers leave out), which the window turns into a request for help.
  if (key == VK_F1) PostMessageW(target, kKeyF1, 0, 0);
  PostMessageW(target, WM_KEYUP, key, 0xC0000001);
  Pump();
}

void Win32Driver::TypeChar(wchar_t ch) {
  HWND focus = GetFocus();
  PostMessageW(focus ? focus : dialog_->Window(), WM_CHAR, ch, 1);
  Pump();
}

void Win32Driver::Click(int id) {
  if (HWND control = dialog_->ControlWindow(id)) ClickAt(ClickPoint(control));
}

void Win32Driver::Type(int boxId, std::string_view text) {
  HWND box = dialog_->ControlWindow(boxId);
  if (!box) return;
  ClickAt(ClickPoint(box));
  // Keys go where the caret is; a click that did not reach the box leaves it elsewhere.
  if (GetFocus() != box) return;
  // Everything selected, as with a triple click, then replaced by the keys.
  SendMessageW(box, EM_SETSEL, 0, -1);
  if (text.empty()) {
    PressKey(VK_DELETE);
    return;
  }
  for (const wchar_t ch : win32::Wide(text)) PostMessageW(box, WM_CHAR, ch, 1);
  Pump();
}

void Win32Driver::PressEnter(int boxId) {
  HWND box = dialog_->ControlWindow(boxId);
  if (!box) return;
  if (GetFocus() != box) ClickAt(ClickPoint(box));
  if (GetFocus() == box) PressKey(VK_RETURN);
}

void Win32Driver::PressSpin(int spinId, int delta) {
  HWND spin = dialog_->ControlWindow(spinId);
  if (!spin) return;
  RECT area{};
  GetWindowRect(spin, &area);
  // The upper arrow is the upper half.
  const LONG quarter = (area.bottom - area.top) / 4;
  const POINT arrow{(area.left + area.right) / 2,
                    delta > 0 ? area.top + quarter : area.bottom - 1 - quarter};
  for (int press = 0; press < std::abs(delta); ++press) ClickAt(arrow);
}

void Win32Driver::Select(int listId, int index) {
  HWND list = dialog_->ControlWindow(listId);
  if (!list) return;
  ClickAt(ClickPoint(list));  // opens the list when it can be reached
  if (!SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0)) return;
  const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  if (index < 0 || index >= count) {
    PressKey(VK_ESCAPE);
    return;
  }
  // Down the opened list to the item, then Enter, as with the keyboard.
  PressKey(VK_HOME);
  for (int row = 0; row < index; ++row) PressKey(VK_DOWN);
  PressKey(VK_RETURN);
}

void Win32Driver::Pick(int tableId, int row) {
  HWND table = dialog_->ControlWindow(tableId);
  if (!table) return;
  const LRESULT count = SendMessageW(table, LVM_GETITEMCOUNT, 0, 0);
  if (row < 0 || row >= count) return;
  SendMessageW(table, LVM_ENSUREVISIBLE, WPARAM(row), FALSE);
  // On the row's first cell, where its text begins.
  RECT place{};
  place.left = LVIR_BOUNDS;
  if (!SendMessageW(table, LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&place))) return;
  POINT point{place.left + std::min<LONG>(12, (place.right - place.left) / 2),
              (place.top + place.bottom) / 2};
  ClientToScreen(table, &point);
  ClickAt(point);
}

void Win32Driver::CloseBox() {
  // The close box is the system menu's close command.
  PostMessageW(dialog_->Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
}

void Win32Driver::Escape() { PressKey(VK_ESCAPE); }

std::vector<std::string> Win32Driver::MenuCaptions() {
  std::vector<std::string> captions;
  HMENU menu = GetSystemMenu(dialog_->Window(), FALSE);
  if (!menu) return captions;
  for (int item = 0; item < GetMenuItemCount(menu); ++item) {
    // The system's own commands (SC_...) lie at 0xF000 and above; separators have none.
    const UINT id = GetMenuItemID(menu, item);
    if (id == 0 || id == static_cast<UINT>(-1) || id >= 0xF000) continue;
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(item), text, 128, MF_BYPOSITION);
    captions.push_back(win32::Utf8(text));
  }
  return captions;
}

void Win32Driver::ChooseMenuItem(int command) {
  // Chosen from the window's system menu when the item is there, as a user finds it.
  HMENU menu = GetSystemMenu(dialog_->Window(), FALSE);
  if (!menu) return;
  const int count = GetMenuItemCount(menu);
  for (int item = 0; item < count; ++item) {
    const UINT id = GetMenuItemID(menu, item);
    if (id == static_cast<UINT>(-1) || (id & 0xFFF0) != static_cast<UINT>(command)) continue;
    PostMessageW(dialog_->Window(), WM_SYSCOMMAND, id, 0);
    Pump();
    return;
  }
}

// What the user sees: the window still on the screen.
bool Win32Driver::IsOpen() const {
  HWND window = dialog_->Window();
  return window && IsWindowVisible(window);
}

int Win32Driver::Result() const { return dialog_->Result(); }

int Win32Driver::Focused() const {
  HWND focus = GetFocus();
  if (!focus) return 0;
  for (const auto& control : layout_->controls) {
    if (control.id != ui::kStaticId && dialog_->ControlWindow(control.id) == focus) {
      return control.id;
    }
  }
  return 0;
}

}  // namespace zelvan::testing
