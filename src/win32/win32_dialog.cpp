#include "win32/win32_dialog.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <optional>

#include "resources/message_ids.h"
#include "resources/string_table.h"
#include "ui/close_box.h"
#include "ui/number_text.h"
#include "ui/radio_group.h"
#include "ui/radio_tab_stop.h"
#include "win32/busy_window.h"
#include "win32/dialog_layout.h"
#include "win32/wide_text.h"

namespace zelvan::win32 {

namespace {

using ui::ControlKind;

// The spin controls never move on their own (the dialog answers every step itself), so one
// fixed range with room on both sides keeps each arrow's direction the same.
constexpr int kSpinControlRange = 10000;
constexpr UINT_PTR kDigitsOnlySubclass = 1;
constexpr UINT_PTR kTableSubclass = 2;
// A list view cell's text is read back through a buffer of this many characters.
constexpr int kLongestCell = 1024;

bool IsButton(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton ||
         kind == ControlKind::AutoCheckBox || kind == ControlKind::AutoRadioButton;
}

std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// A digits-only box refuses every other character, typed or pasted; a paste that holds one is
// turned away whole, so the box never takes half of a text. Full-width digits from a Japanese
// input method go in as ASCII ones.
LRESULT CALLBACK DigitsOnlyProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  switch (message) {
    case WM_CHAR: {
      const auto ch = static_cast<wchar_t>(wParam);
      if (ch < L' ') break;
      const std::optional<char> digit = ui::DigitOf(ch);
      if (!digit) {
        MessageBeep(MB_OK);
        return 0;
      }
      return DefSubclassProc(box, message, static_cast<WPARAM>(*digit), lParam);
    }
    case WM_PASTE: {
      std::wstring text = ClipboardText(box);
      if (text.empty()) break;
      for (wchar_t& ch : text) {
        const std::optional<char> digit = ui::DigitOf(ch);
        if (!digit) {
          MessageBeep(MB_OK);
          return 0;
        }
        ch = static_cast<wchar_t>(*digit);
      }
      SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
      return 0;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(box, DigitsOnlyProcedure, kDigitsOnlySubclass);
      break;
    default:
      break;
  }
  return DefSubclassProc(box, message, wParam, lParam);
}

// A click below the last row of a list view would take the selection away; the table keeps
// its one selected row, as the other desktop's does, and only takes the focus.
LRESULT CALLBACK TableProcedure(HWND table, UINT message, WPARAM wParam, LPARAM lParam,
                                UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
      LVHITTESTINFO hit{};
      hit.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (SendMessageW(table, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0 ||
          hit.iItem < 0) {
        SetFocus(table);
        return 0;
      }
      break;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(table, TableProcedure, kTableSubclass);
      break;
    default:
      break;
  }
  return DefSubclassProc(table, message, wParam, lParam);
}

int TableColumnCount(HWND table) {
  HWND header = reinterpret_cast<HWND>(SendMessageW(table, LVM_GETHEADER, 0, 0));
  return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int TableRowCount(HWND table) {
  return static_cast<int>(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0));
}

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

// Centres a window over its owner, or over the work area when it has none, kept on the
// owner's monitor.
void CentreOver(HWND window, HWND owner) {
  RECT own{};
  GetWindowRect(window, &own);
  HMONITOR monitor = MonitorFromWindow(owner ? owner : window,
                                       owner ? MONITOR_DEFAULTTONEAREST : MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  RECT around = info.rcWork;
  if (owner) GetWindowRect(owner, &around);
  const LONG width = own.right - own.left;
  const LONG height = own.bottom - own.top;
  LONG x = around.left + (around.right - around.left - width) / 2;
  LONG y = around.top + (around.bottom - around.top - height) / 2;
  const RECT& work = info.rcWork;
  if (x + width > work.right) x = work.right - width;
  if (y + height > work.bottom) y = work.bottom - height;
  if (x < work.left) x = work.left;
  if (y < work.top) y = work.top;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sets a radio's state alone. An auto radio checked by BM_SETCHECK clears the rest of its
// group (the common controls of version 6 do so), while the program may hold any combination;
// for that one message the radio is a plain one.
void SetRadioState(HWND radio, bool checked) {
  const LONG style = GetWindowLongW(radio, GWL_STYLE);
  SetWindowLongW(radio, GWL_STYLE, (style & ~BS_TYPEMASK) | BS_RADIOBUTTON);
  SendMessageW(radio, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  // BM_SETCHECK moved WS_TABSTOP; the rest stays as it now is.
  const LONG after = GetWindowLongW(radio, GWL_STYLE);
  SetWindowLongW(radio, GWL_STYLE, (after & ~BS_TYPEMASK) | BS_AUTORADIOBUTTON);
}

HICON ProgramIcon(int metricX, int metricY) {
  return static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconResource), IMAGE_ICON,
                 GetSystemMetrics(metricX), GetSystemMetrics(metricY), LR_SHARED));
}

}  // namespace

Win32Dialog::Win32Dialog(const ui::DialogTemplate& dialog, ui::DialogController& controller)
    : template_(dialog), controller_(controller) {}

Win32Dialog::~Win32Dialog() {
  // The focused box loses the focus as the window goes; nothing is left to report that to.
  ended_ = true;
  if (window_ && !modal_) DestroyWindow(window_);
  for (HBRUSH brush : swatchBrushes_) {
    if (brush) DeleteObject(brush);
  }
  for (HFONT font : markFonts_) {
    if (font) DeleteObject(font);
  }
}

int Win32Dialog::RunModal(HWND owner) {
  const DialogLayout layout(template_, {.owned = owner != nullptr});
  modal_ = true;
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.Template(), owner, Procedure,
                          reinterpret_cast<LPARAM>(this));
  window_ = nullptr;
  return result_;
}

HWND Win32Dialog::Create(HWND owner) {
  const DialogLayout layout(template_, {.owned = owner != nullptr});
  modal_ = false;
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), layout.Template(), owner, Procedure,
                                    reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK Win32Dialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<Win32Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
  if (message == WM_INITDIALOG) {
    dialog = reinterpret_cast<Win32Dialog*>(lParam);
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    dialog->OnInitDialog(window);
    // The focus is placed already: by the controller, or on the first usable tab stop.
    return FALSE;
  }
  if (!dialog) return FALSE;
  if (message == WM_NCDESTROY) {
    dialog->window_ = nullptr;
    dialog->controls_.clear();
    return FALSE;
  }
  const INT_PTR handled = dialog->Handle(message, wParam, lParam);
  return handled;
}

void Win32Dialog::OnInitDialog(HWND window) {
  window_ = window;
  // The dialog manager creates the controls in template order, each below the one before.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    controls_.push_back(child);
  }
  controls_.resize(template_.controls.size());
  spins_.assign(controls_.size(), {});
  listReported_.assign(controls_.size(), -1);
  swatchBrushes_.assign(controls_.size(), nullptr);
  for (HFONT font : markFonts_) {
    if (font) DeleteObject(font);
  }
  markFonts_.assign(controls_.size(), nullptr);

  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const ui::ControlTemplate& control = template_.controls[i];
    if (control.kind == ControlKind::SpinButton) {
      const int box = IndexOf(control.buddy);
      if (box >= 0) SendMessageW(controls_[i], UDM_SETBUDDY, WPARAM(controls_[box]), 0);
      // The arrows narrow themselves to their own liking when created; they keep the width
      // the layout gives them beside their box.
      RECT place{control.rect.x, control.rect.y, control.rect.width, control.rect.height};
      MapDialogRect(window, &place);
      SetWindowPos(controls_[i], nullptr, place.left, place.top, place.right, place.bottom,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      SendMessageW(controls_[i], UDM_SETRANGE32, WPARAM(-kSpinControlRange), kSpinControlRange);
      SendMessageW(controls_[i], UDM_SETPOS32, 0, 0);
      // One step a press however long an arrow is held.
      UDACCEL step{0, 1};
      SendMessageW(controls_[i], UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
    } else if (control.kind == ControlKind::EditBox && control.digitsOnly) {
      SetWindowSubclass(controls_[i], DigitsOnlyProcedure, kDigitsOnlySubclass, 0);
    } else if (control.kind == ControlKind::AutoRadioButton && control.groupStart) {
      RefreshGroupTabStop(i);
    } else if (control.kind == ControlKind::DropDownList) {
      // The common controls open a list 30 rows high whatever its template height says.
      SendMessageW(controls_[i], CB_SETMINVISIBLE, WPARAM(ListRowsOf(control)), 0);
    } else if (control.kind == ControlKind::ListView) {
      SendMessageW(controls_[i], LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                   LVS_EX_FULLROWSELECT);
      SetWindowSubclass(controls_[i], TableProcedure, kTableSubclass, 0);
      // Marked rows are drawn in the bold face of the table's own font.
      LOGFONTW face{};
      auto font = reinterpret_cast<HFONT>(SendMessageW(controls_[i], WM_GETFONT, 0, 0));
      if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
      if (GetObjectW(font, sizeof face, &face)) {
        face.lfWeight = FW_BOLD;
        markFonts_[i] = CreateFontIndirectW(&face);
      }
    }
  }

  if (!template_.menu.empty()) {
    if (HMENU menu = GetSystemMenu(window, FALSE)) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      for (const ui::MenuItem& item : template_.menu) {
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.command),
                    Wide(resources::LoadString(item.captionString)).c_str());
      }
    }
  }
  HWND owner = GetWindow(window, GW_OWNER);
  if (!owner) {
    SendMessageW(window, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(ProgramIcon(SM_CXICON, SM_CYICON)));
    SendMessageW(window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(ProgramIcon(SM_CXSMICON, SM_CYSMICON)));
  }

  controller_.OnInit(*this);
  if (ended_ || !window_) return;
  if (!focusPlaced_) {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      if (template_.controls[i].tabStop && Usable(i)) {
        SendMessageW(window_, WM_NEXTDLGCTL, WPARAM(controls_[i]), TRUE);
        break;
      }
    }
  }
  CentreOver(window_, owner);
}

INT_PTR Win32Dialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = static_cast<int>(static_cast<short>(LOWORD(wParam)));
      const int code = HIWORD(wParam);
      // Enter in an edit box never reaches the box: the dialog manager turns it into the
      // default button's command (IDOK when there is none). The box hears of it first, and the
      // command then goes on as it always did.
      if (code == BN_CLICKED) {
        const LRESULT defaultId = SendMessageW(window_, DM_GETDEFID, 0, 0);
        const int enterId = HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK;
        if (id == enterId) OnEnterInBox();
        if (!window_) return TRUE;
      }
      const int index = IndexOf(id);
      if (id == ui::kIdCancel && (index < 0 || IsButton(template_.controls[index].kind))) {
        // The Cancel button, Escape, and the close box (through WM_CLOSE) all come here.
        if (code == BN_CLICKED && ui::CloseBoxAccepted(template_, *this)) {
          Notify(ui::kIdCancel, ui::Notification::Clicked);
        }
        return TRUE;
      }
      // Enter without a default button asks for IDOK, which only a button of that number
      // answers: in the main window, Enter in a value box must not end the run.
      if (index >= 0) OnControlCommand(static_cast<std::size_t>(index), code);
      return TRUE;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      const int index = IndexOf(static_cast<int>(header->idFrom));
      if (index >= 0 && template_.controls[index].kind == ControlKind::ListView &&
          controls_[index] == header->hwndFrom) {
        return OnTableNotify(static_cast<std::size_t>(index), header);
      }
      if (header->code != UDN_DELTAPOS) return FALSE;
      if (index < 0 || template_.controls[index].kind != ControlKind::SpinButton) return FALSE;
      const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
      HWND window = window_;
      OnSpinDelta(static_cast<std::size_t>(index), change->iDelta);
      // Non-zero: the control keeps its own position, which means nothing here.
      if (window) SetWindowLongPtrW(window, DWLP_MSGRESULT, TRUE);
      return TRUE;
    }
    case WM_CLOSE:
      if (ui::CloseBoxAccepted(template_, *this)) {
        Notify(ui::kIdCancel, ui::Notification::Clicked);
      }
      return TRUE;
    case WM_SYSCOMMAND:
      // Window-menu identifiers carry flags in their lowest four bits.
      if (const ui::MenuItem* item = template_.FindMenuItem(static_cast<int>(wParam & 0xFFF0))) {
        Notify(item->command, ui::Notification::MenuCommand);
        return TRUE;
      }
      return FALSE;
    case WM_CTLCOLORSTATIC: {
      const auto found = std::find(controls_.begin(), controls_.end(), HWND(lParam));
      if (found == controls_.end()) return FALSE;
      HBRUSH brush = swatchBrushes_[static_cast<std::size_t>(found - controls_.begin())];
      return brush ? reinterpret_cast<INT_PTR>(brush) : FALSE;
    }
    case WM_HELP:
      // F1: the About box is one key away, wherever the focus is in the main window.
      if (template_.FindMenuItem(ui::kIdAboutCommand)) {
        Notify(ui::kIdAboutCommand, ui::Notification::MenuCommand);
      }
      return TRUE;
    case WM_SETCURSOR:
      if (WaitCursorWanted()) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

void Win32Dialog::OnControlCommand(std::size_t index, int code) {
  const ui::ControlTemplate& control = template_.controls[index];
  switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::AutoCheckBox:
    case ControlKind::AutoRadioButton:
      if (code != BN_CLICKED || !Usable(index)) return;
      if (control.kind == ControlKind::AutoRadioButton) CheckRadio(index);
      Notify(control.id, ui::Notification::Clicked);
      return;
    case ControlKind::EditBox:
      // SetText reports the program's own writes; any other change came from the user's keys.
      if (code == EN_CHANGE && quietEdits_ == 0) Notify(control.id, ui::Notification::TextTyped);
      // Whoever moved the focus on (the user, Focus, a control taken away); once the dialog is
      // ended, its closing is no longer the user's doing.
      if (code == EN_KILLFOCUS && !ended_) Notify(control.id, ui::Notification::EditFinished);
      return;
    case ControlKind::DropDownList:
      // Walking an opened list is not yet a choice; the choice is the entry it closes on.
      if (code == CBN_SELENDOK || code == CBN_CLOSEUP ||
          (code == CBN_SELCHANGE && !SendMessageW(controls_[index], CB_GETDROPPEDSTATE, 0, 0))) {
        ReportListChoice(index);
      }
      return;
    case ControlKind::SpinButton:
    case ControlKind::GroupBox:
    case ControlKind::StaticLabel:
    case ControlKind::Icon:
    case ControlKind::ColourSwatch:
    case ControlKind::ListView:
      return;
  }
}

INT_PTR Win32Dialog::OnTableNotify(std::size_t index, NMHDR* header) {
  HWND table = controls_[index];
  switch (header->code) {
    case LVN_ITEMCHANGED: {
      // A row newly selected by the user's click or keys; the program's changes are quiet,
      // and a row losing the selection is no choice.
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
      const bool chosen = (change->uChanged & LVIF_STATE) && change->iItem >= 0 &&
                          (change->uNewState & LVIS_SELECTED) &&
                          !(change->uOldState & LVIS_SELECTED);
      if (chosen && quietTables_ == 0) {
        Notify(template_.controls[index].id, ui::Notification::SelectionChanged);
      }
      return FALSE;
    }
    case NM_CUSTOMDRAW: {
      auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
      LRESULT result = CDRF_DODEFAULT;
      if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        result = CDRF_NOTIFYITEMDRAW;
      } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        // Every row gets its face, so a bold one never runs on into the next row.
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = static_cast<int>(draw->nmcd.dwItemSpec);
        SendMessageW(table, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        HFONT plain = reinterpret_cast<HFONT>(SendMessageW(table, WM_GETFONT, 0, 0));
        HFONT face = item.lParam && markFonts_[index] ? markFonts_[index] : plain;
        if (face) {
          SelectObject(draw->nmcd.hdc, face);
          result = CDRF_NEWFONT;
        }
      }
      if (window_) SetWindowLongPtrW(window_, DWLP_MSGRESULT, result);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void Win32Dialog::OnEnterInBox() {
  // A mouse click on the default button takes the focus from the box first, so the focus is
  // still in an edit box only when the command came from Enter.
  HWND focus = GetFocus();
  const auto found = std::find(controls_.begin(), controls_.end(), focus);
  if (!focus || found == controls_.end() || ended_) return;
  const ui::ControlTemplate& control =
      template_.controls[static_cast<std::size_t>(found - controls_.begin())];
  if (control.kind == ControlKind::EditBox) Notify(control.id, ui::Notification::EditFinished);
}

void Win32Dialog::ReportListChoice(std::size_t index) {
  const int selection = static_cast<int>(SendMessageW(controls_[index], CB_GETCURSEL, 0, 0));
  if (selection < 0 || selection == listReported_[index]) return;
  listReported_[index] = selection;
  Notify(template_.controls[index].id, ui::Notification::SelectionChanged);
}

void Win32Dialog::OnSpinDelta(std::size_t index, int delta) {
  if (delta == 0 || !Usable(index)) return;
  ui::PressSpinArrow(*this, template_, template_.controls[index].id, spins_[index],
                     delta > 0 ? 1 : -1);
}

void Win32Dialog::Notify(int id, ui::Notification notification) {
  controller_.OnCommand(*this, id, notification);
}

int Win32Dialog::IndexOf(int id) const {
  if (id == ui::kStaticId) return -1;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (template_.controls[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

HWND Win32Dialog::ControlWindow(int id) const {
  const int index = IndexOf(id);
  return index < 0 ? nullptr : controls_[index];
}

bool Win32Dialog::Usable(std::size_t index) const {
  HWND control = controls_[index];
  return IsWindowEnabled(control) && (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE);
}

std::string Win32Dialog::Text(int id) const {
  const int index = IndexOf(id);
  if (index < 0) return {};
  HWND control = controls_[index];
  switch (template_.controls[index].kind) {
    case ControlKind::DropDownList: {
      const LRESULT selection = SendMessageW(control, CB_GETCURSEL, 0, 0);
      if (selection < 0) return {};
      const LRESULT length = SendMessageW(control, CB_GETLBTEXTLEN, selection, 0);
      if (length < 0) return {};
      std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
      SendMessageW(control, CB_GETLBTEXT, selection, reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(length));
      return Utf8(text);
    }
    case ControlKind::ListView: {
      const int row = ListSelection(id);
      return row < 0 ? std::string{} : ListCell(id, row, 0);
    }
    case ControlKind::SpinButton:
    case ControlKind::Icon:
    case ControlKind::ColourSwatch:
      return {};
    default:
      return Utf8(WindowText(control));
  }
}

void Win32Dialog::SetText(int id, std::string_view text) {
  const int index = IndexOf(id);
  if (index < 0) return;
  const ControlKind kind = template_.controls[index].kind;
  if (kind == ControlKind::SpinButton || kind == ControlKind::DropDownList ||
      kind == ControlKind::Icon || kind == ControlKind::ColourSwatch ||
      kind == ControlKind::ListView) {
    return;
  }
  ++quietEdits_;
  SetWindowTextW(controls_[index], Wide(text).c_str());
  --quietEdits_;
  // Notified here, once, even when the text stays the same: the program's writes count as
  // changes, as typing does.
  if (kind == ControlKind::EditBox) Notify(id, ui::Notification::TextChanged);
}

bool Win32Dialog::IsChecked(int id) const {
  const int index = IndexOf(id);
  if (index < 0) return false;
  const ControlKind kind = template_.controls[index].kind;
  if (kind != ControlKind::AutoCheckBox && kind != ControlKind::AutoRadioButton) return false;
  return SendMessageW(controls_[index], BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Dialog::SetChecked(int id, bool checked) {
  const int index = IndexOf(id);
  if (index < 0) return;
  const ControlKind kind = template_.controls[index].kind;
  if (kind != ControlKind::AutoCheckBox && kind != ControlKind::AutoRadioButton) return;
  if (kind == ControlKind::AutoCheckBox) {
    SendMessageW(controls_[index], BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    return;
  }
  SetRadioState(controls_[index], checked);
  RefreshGroupTabStop(static_cast<std::size_t>(index));
}

bool Win32Dialog::IsEnabled(int id) const {
  HWND control = ControlWindow(id);
  return control && IsWindowEnabled(control);
}

void Win32Dialog::Enable(int id, bool enabled) {
  HWND control = ControlWindow(id);
  if (!control) return;
  if (!enabled) MoveFocusAwayFrom(control);
  EnableWindow(control, enabled);
}

bool Win32Dialog::IsVisible(int id) const {
  // The control's own state, so it counts as visible before the window is shown.
  HWND control = ControlWindow(id);
  return control && (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE);
}

void Win32Dialog::Show(int id, bool visible) {
  HWND control = ControlWindow(id);
  if (!control) return;
  if (!visible) MoveFocusAwayFrom(control);
  ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32Dialog::MoveFocusAwayFrom(HWND control) {
  // A control that can no longer be used must not keep the keyboard: it moves on to the next
  // tab stop, as the dialog manager's Tab would.
  if (GetFocus() == control) SendMessageW(window_, WM_NEXTDLGCTL, 0, FALSE);
}

void Win32Dialog::Focus(int id) {
  HWND control = ControlWindow(id);
  if (!control) return;
  SendMessageW(window_, WM_NEXTDLGCTL, WPARAM(control), TRUE);
  focusPlaced_ = true;
}

void Win32Dialog::SetSpinRange(int spinId, int low, int high) {
  const int index = IndexOf(spinId);
  if (index >= 0) spins_[index].range = {low, high};
}

void Win32Dialog::AddListItem(int id, std::string_view text) {
  const int index = IndexOf(id);
  if (index < 0 || template_.controls[index].kind != ControlKind::DropDownList) return;
  SendMessageW(controls_[index], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
}

int Win32Dialog::ListSelection(int id) const {
  if (HWND table = Table(id)) {
    return static_cast<int>(SendMessageW(table, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
  }
  const int index = IndexOf(id);
  if (index < 0 || template_.controls[index].kind != ControlKind::DropDownList) return -1;
  const LRESULT selection = SendMessageW(controls_[index], CB_GETCURSEL, 0, 0);
  return selection < 0 ? -1 : static_cast<int>(selection);
}

void Win32Dialog::SelectListItem(int id, int index) {
  if (HWND table = Table(id)) {
    if (index < -1 || index >= TableRowCount(table)) return;
    ++quietTables_;
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    if (index < 0) {
      state.stateMask = LVIS_SELECTED;
      SendMessageW(table, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
    } else {
      state.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(table, LVM_SETITEMSTATE, WPARAM(index), reinterpret_cast<LPARAM>(&state));
      SendMessageW(table, LVM_ENSUREVISIBLE, WPARAM(index), FALSE);
    }
    --quietTables_;
    return;
  }
  const int at = IndexOf(id);
  if (at < 0 || template_.controls[at].kind != ControlKind::DropDownList) return;
  // CB_SETCURSEL sends no notification; the entry counts as reported, as a user's choice does.
  if (SendMessageW(controls_[at], CB_SETCURSEL, WPARAM(index), 0) == CB_ERR && index != -1) return;
  listReported_[at] = index;
}

HWND Win32Dialog::Table(int id) const {
  const int index = IndexOf(id);
  if (index < 0 || template_.controls[index].kind != ControlKind::ListView) return nullptr;
  return controls_[index];
}

void Win32Dialog::ClearList(int id) {
  if (HWND table = Table(id)) {
    ++quietTables_;
    SendMessageW(table, LVM_DELETEALLITEMS, 0, 0);
    --quietTables_;
    return;
  }
  const int at = IndexOf(id);
  if (at < 0 || template_.controls[at].kind != ControlKind::DropDownList) return;
  SendMessageW(controls_[at], CB_RESETCONTENT, 0, 0);
  listReported_[at] = -1;
}

int Win32Dialog::ListRowCount(int id) const {
  if (HWND table = Table(id)) return TableRowCount(table);
  const int at = IndexOf(id);
  if (at < 0 || template_.controls[at].kind != ControlKind::DropDownList) return 0;
  return static_cast<int>(SendMessageW(controls_[at], CB_GETCOUNT, 0, 0));
}

void Win32Dialog::SetListColumns(int id, std::span<const ui::ListColumn> columns) {
  HWND table = Table(id);
  if (!table) return;
  ClearList(id);
  while (SendMessageW(table, LVM_DELETECOLUMN, 0, 0)) {
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    RECT width{0, 0, columns[i].width, 0};
    MapDialogRect(window_, &width);
    std::wstring header = Wide(columns[i].header);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    column.cx = width.right;
    column.pszText = header.data();
    SendMessageW(table, LVM_INSERTCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&column));
  }
}

std::vector<std::string> Win32Dialog::ListHeaders(int id) const {
  std::vector<std::string> headers;
  HWND table = Table(id);
  if (!table) return headers;
  for (int i = 0; i < TableColumnCount(table); ++i) {
    std::wstring text(kLongestCell, L'\0');
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = text.data();
    column.cchTextMax = kLongestCell;
    SendMessageW(table, LVM_GETCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&column));
    text.resize(wcsnlen(text.c_str(), text.size()));
    headers.push_back(Utf8(text));
  }
  return headers;
}

int Win32Dialog::AddListRow(int id, std::span<const std::string> cells) {
  HWND table = Table(id);
  if (!table) return -1;
  const int columns = TableColumnCount(table);
  const auto cellText = [&cells](int column) {
    return column < static_cast<int>(cells.size()) ? Wide(cells[column]) : std::wstring();
  };
  std::wstring first = columns > 0 ? cellText(0) : std::wstring();
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = TableRowCount(table);
  item.pszText = first.data();
  item.lParam = 0;  // not marked
  ++quietTables_;
  const int row =
      static_cast<int>(SendMessageW(table, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  for (int column = 1; row >= 0 && column < columns; ++column) {
    std::wstring text = cellText(column);
    LVITEMW cell{};
    cell.iSubItem = column;
    cell.pszText = text.data();
    SendMessageW(table, LVM_SETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&cell));
  }
  --quietTables_;
  return row;
}

std::string Win32Dialog::ListCell(int id, int row, int column) const {
  HWND table = Table(id);
  if (!table || row < 0 || row >= TableRowCount(table) || column < 0 ||
      column >= TableColumnCount(table)) {
    return {};
  }
  std::wstring text(kLongestCell, L'\0');
  LVITEMW cell{};
  cell.iSubItem = column;
  cell.pszText = text.data();
  cell.cchTextMax = kLongestCell;
  const LRESULT length =
      SendMessageW(table, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&cell));
  text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(length, 0, kLongestCell)));
  return Utf8(text);
}

void Win32Dialog::MarkListRow(int id, int row, bool marked) {
  HWND table = Table(id);
  if (!table || row < 0 || row >= TableRowCount(table)) return;
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  item.lParam = marked ? 1 : 0;
  ++quietTables_;
  SendMessageW(table, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  --quietTables_;
  SendMessageW(table, LVM_REDRAWITEMS, WPARAM(row), LPARAM(row));
}

bool Win32Dialog::IsListRowMarked(int id, int row) const {
  HWND table = Table(id);
  if (!table || row < 0 || row >= TableRowCount(table)) return false;
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  SendMessageW(table, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return item.lParam != 0;
}

void Win32Dialog::SetColour(int id, std::optional<ui::Rgb> colour) {
  const int at = IndexOf(id);
  if (at < 0 || template_.controls[at].kind != ControlKind::ColourSwatch) return;
  HBRUSH& brush = swatchBrushes_[at];
  if (brush) DeleteObject(brush);
  brush = colour ? CreateSolidBrush(RGB(colour->red, colour->green, colour->blue)) : nullptr;
  InvalidateRect(controls_[at], nullptr, TRUE);
}

void Win32Dialog::End(int result) {
  ended_ = true;
  result_ = result;
  if (!window_) return;
  if (modal_) {
    EndDialog(window_, result);
  } else {
    ShowWindow(window_, SW_HIDE);
  }
}

void Win32Dialog::CheckRadio(std::size_t index) {
  // The group as the template draws it: the dialog clears it, the button's own rule leaves
  // hidden and disabled radios alone.
  const auto [first, last] = ui::RadioGroupOf(template_, index);
  for (std::size_t i = first; i < last; ++i) {
    if (i != index && template_.controls[i].kind == ControlKind::AutoRadioButton) {
      SetRadioState(controls_[i], false);
    }
  }
  SetRadioState(controls_[index], true);
  RefreshGroupTabStop(index);
}

void Win32Dialog::RefreshGroupTabStop(std::size_t index) {
  const auto stops = ui::RadioTabStopsOf(template_, index, [this](std::size_t radio) {
    return SendMessageW(controls_[radio], BM_GETCHECK, 0, 0) == BST_CHECKED;
  });
  if (!stops) return;
  for (std::size_t radio : stops->radios) {
    const LONG style = GetWindowLongW(controls_[radio], GWL_STYLE);
    const LONG wanted = radio == stops->stop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (wanted != style) SetWindowLongW(controls_[radio], GWL_STYLE, wanted);
  }
}

}  // namespace zelvan::win32
