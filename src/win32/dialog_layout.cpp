#include "win32/dialog_layout.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "win32/wide_text.h"

namespace zelvan::win32 {

namespace {

using ui::ControlKind;

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;
constexpr WORD kComboBoxAtom = 0x0085;

// A drop-down list's template height covers the opened list too. One that covers only the
// face would open to a sliver, so the list always has room for a handful of rows, and never
// more than a screenful.
constexpr int kListFaceUnits = 12;
constexpr int kListRowUnits = 8;
constexpr int kMinimumListRows = 8;

// The dialog font's character set: the layouts' font is a Japanese one.
constexpr BYTE kDialogCharset = SHIFTJIS_CHARSET;

class Writer {
 public:
  void Word(WORD value) { Append(&value, sizeof value); }
  void Dword(DWORD value) { Append(&value, sizeof value); }
  void Short(int value) {
    Word(static_cast<WORD>(static_cast<std::int16_t>(std::clamp(value, -32768, 32767))));
  }
  void Byte(BYTE value) { bytes_.push_back(value); }
  void Text(const std::wstring& text) {
    for (const wchar_t ch : text) Word(static_cast<WORD>(ch));
    Word(0);
  }
  void AlignToDword() {
    while (bytes_.size() % sizeof(DWORD) != 0) bytes_.push_back(0);
  }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  void Append(const void* data, std::size_t size) {
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), first, first + size);
  }
  std::vector<std::uint8_t> bytes_;
};

bool HasLineBreak(std::string_view caption) { return caption.find('\n') != std::string_view::npos; }

}  // namespace

int ListRowsOf(const ui::ControlTemplate& control) {
  return std::clamp((control.rect.height - kListFaceUnits) / kListRowUnits, kMinimumListRows,
                    ui::kMaxListRows);
}

ControlWindow ControlWindowOf(const ui::ControlTemplate& control) {
  ControlWindow window;
  window.rect = control.rect;
  DWORD style = WS_CHILD;
  if (!control.hidden) style |= WS_VISIBLE;
  if (control.disabled) style |= WS_DISABLED;
  if (control.tabStop) style |= WS_TABSTOP;
  if (control.groupStart) style |= WS_GROUP;
  // Captions with a line break are written on several lines, as they were laid out.
  const DWORD lines = HasLineBreak(control.caption) ? BS_MULTILINE : 0;
  switch (control.kind) {
    case ControlKind::PushButton:
      window.classAtom = kButtonAtom;
      style |= BS_PUSHBUTTON | lines;
      break;
    case ControlKind::DefaultPushButton:
      window.classAtom = kButtonAtom;
      style |= BS_DEFPUSHBUTTON | lines;
      break;
    case ControlKind::AutoCheckBox:
      window.classAtom = kButtonAtom;
      style |= BS_AUTOCHECKBOX | lines;
      break;
    case ControlKind::AutoRadioButton:
      window.classAtom = kButtonAtom;
      style |= BS_AUTORADIOBUTTON | lines;
      break;
    case ControlKind::EditBox:
      window.classAtom = kEditAtom;
      style |= ES_LEFT | ES_AUTOHSCROLL;
      if (control.digitsOnly) style |= ES_NUMBER;
      window.exStyle = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::SpinButton:
      // No UDS_SETBUDDYINT: the dialog writes the box's text by the shared stepping rule.
      window.className = UPDOWN_CLASSW;
      style |= UDS_ARROWKEYS | UDS_NOTHOUSANDS;
      break;
    case ControlKind::GroupBox:
      window.classAtom = kButtonAtom;
      style |= BS_GROUPBOX;
      break;
    case ControlKind::StaticLabel:
      // Texts are shown as they are: an "&" is no mnemonic.
      window.classAtom = kStaticAtom;
      style |= SS_LEFT | SS_NOPREFIX;
      break;
    case ControlKind::DropDownList:
      window.classAtom = kComboBoxAtom;
      style |= CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL;
      window.rect.height = kListFaceUnits + ListRowsOf(control) * kListRowUnits;
      break;
    case ControlKind::Icon:
      window.classAtom = kStaticAtom;
      style |= SS_ICON;
      break;
    case ControlKind::ListView:
      // A report list chosen a whole row at a time (full-row selection is an extended style,
      // set once the window exists); the program gives the order, so headers do not sort.
      window.className = WC_LISTVIEWW;
      style |= LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
      window.exStyle = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::ColourSwatch:
      // Its colour is the brush the dialog hands out for it (WM_CTLCOLORSTATIC).
      window.classAtom = kStaticAtom;
      style |= SS_LEFT | SS_SUNKEN;
      break;
  }
  window.style = style;
  return window;
}

DWORD DialogStyle() {
  // A fixed dialog frame with a caption and the system menu (whose close item is the close
  // box), without minimise or maximise boxes.
  return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
}

DWORD DialogExStyle(DialogFrame frame) { return frame.owned ? 0 : WS_EX_APPWINDOW; }

DialogLayout::DialogLayout(const ui::DialogTemplate& dialog, DialogFrame frame) {
  Writer out;
  out.Word(1);       // dlgVer
  out.Word(0xFFFF);  // signature: the extended form
  out.Dword(0);      // helpID
  out.Dword(DialogExStyle(frame));
  out.Dword(DialogStyle());
  out.Word(static_cast<WORD>(dialog.controls.size()));
  out.Short(0);
  out.Short(0);
  out.Short(dialog.rect.width);
  out.Short(dialog.rect.height);
  out.Word(0);  // no menu bar
  out.Word(0);  // the dialog class
  out.Text(Wide(dialog.title));
  out.Word(static_cast<WORD>(dialog.fontPoints));
  out.Word(FW_NORMAL);
  out.Byte(FALSE);  // italic
  out.Byte(kDialogCharset);
  out.Text(Wide(dialog.fontName));

  for (const auto& control : dialog.controls) {
    const ControlWindow window = ControlWindowOf(control);
    out.AlignToDword();
    out.Dword(0);  // helpID
    out.Dword(window.exStyle);
    out.Dword(window.style);
    out.Short(window.rect.x);
    out.Short(window.rect.y);
    out.Short(window.rect.width);
    out.Short(window.rect.height);
    out.Dword(static_cast<DWORD>(control.id));
    if (window.className) {
      out.Text(window.className);
    } else {
      out.Word(0xFFFF);
      out.Word(window.classAtom);
    }
    if (control.kind == ControlKind::Icon) {
      out.Word(0xFFFF);
      out.Word(kProgramIconResource);
    } else {
      out.Text(Wide(control.caption));
    }
    out.Word(0);  // no creation data
  }
  out.AlignToDword();

  const auto& bytes = out.Bytes();
  words_.resize(bytes.size() / sizeof(std::uint32_t));
  std::memcpy(words_.data(), bytes.data(), bytes.size());
}

}  // namespace zelvan::win32
