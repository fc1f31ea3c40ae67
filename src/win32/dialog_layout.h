#pragma once

#include "win32/system.h"

#include <cstdint>
#include <vector>

#include "ui/dialog_template.h"

namespace zelvan::win32 {

// The icon resource the About box shows and the main window wears.
inline constexpr WORD kProgramIconResource = 128;

// A control's window: its class (an atom of the system's classes or a registered name), its
// styles, and what its window text starts as.
struct ControlWindow {
  const wchar_t* className = nullptr;  // for classes without an atom
  WORD classAtom = 0;                  // 0x0080 button ... 0x0085 combo box; 0 with className
  DWORD style = 0;
  DWORD exStyle = 0;
  ui::DialogRect rect;  // dialog units
};

ControlWindow ControlWindowOf(const ui::ControlTemplate& control);

// The rows a drop-down list shows when opened: what its template height leaves room for,
// within a handful and a screenful.
int ListRowsOf(const ui::ControlTemplate& control);

// How the dialog's own window is framed. A dialog without an owner is the main window: it
// gets a task-bar button of its own.
struct DialogFrame {
  bool owned = true;
};

DWORD DialogStyle();
DWORD DialogExStyle(DialogFrame frame);

// An extended dialog template (DLGTEMPLATEEX and its items) built in memory from one of our
// templates, in its dialog units and font, the controls in template order (which is also their
// tab order). The bytes are kept DWORD-aligned, as the dialog manager requires.
class DialogLayout {
 public:
  DialogLayout(const ui::DialogTemplate& dialog, DialogFrame frame);

  const DLGTEMPLATE* Template() const {
    return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
  }
  std::size_t Size() const { return words_.size() * sizeof(std::uint32_t); }

 private:
  std::vector<std::uint32_t> words_;
};

}  // namespace zelvan::win32
