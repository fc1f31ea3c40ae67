#pragma once

#include <span>
#include <string_view>

namespace zelvan::ui {

// Controls without a resource number (labels, frames) all share this ID.
inline constexpr int kStaticId = -1;

enum class ControlKind {
  PushButton,
  DefaultPushButton,
  AutoCheckBox,
  AutoRadioButton,
  EditBox,
  SpinButton,
  GroupBox,
  StaticLabel,
  DropDownList,
  Icon,          // the program icon, drawn as a picture
  ColourSwatch,  // a sunken patch of one colour
  ListView,      // a table: a header and rows of text, whole rows selected, one at a time
};

// A drop-down list opens at most this many rows high, however many entries it has.
inline constexpr int kMaxListRows = 16;

// Position and size in dialog units: x and width in quarters of the dialog font's
// average character width, y and height in eighths of its height.
struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct ControlTemplate {
  int id = kStaticId;
  ControlKind kind = ControlKind::StaticLabel;
  std::string_view caption;  // UTF-8; line breaks as '\n'
  DialogRect rect;
  // A radio group runs from a control marked groupStart to the next such control.
  bool groupStart = false;
  bool digitsOnly = false;  // edit boxes that refuse everything but 0-9
  int buddy = 0;            // spin buttons: the edit box they step
  bool disabled = false;    // initial state
  bool hidden = false;      // initial state
  bool tabStop = false;     // reached by the Tab key; template order is the tab order
};

// An item of a window's menu (the system menu on Windows, the context menu elsewhere): its
// caption's string number and the command it sends as Notification::MenuCommand. Commands
// are multiples of 16: Windows keeps the lowest four bits of a system-menu command for itself.
struct MenuItem {
  int captionString = 0;
  int command = 0;
};

struct DialogTemplate {
  int id = 0;
  std::string_view title;
  DialogRect rect;  // x, y ignored: dialogs are centred over their owner
  std::string_view fontName;
  int fontPoints = 9;
  std::span<const ControlTemplate> controls;
  // The window's menu, in order after the system's own items; only the main window has one,
  // and every front end goes by this list alone.
  std::span<const MenuItem> menu;

  const MenuItem* FindMenuItem(int command) const {
    for (const auto& item : menu) {
      if (item.command == command) return &item;
    }
    return nullptr;
  }

  const ControlTemplate* Find(int controlId) const {
    for (const auto& control : controls) {
      if (control.id == controlId && controlId != kStaticId) return &control;
    }
    return nullptr;
  }
};

}  // namespace zelvan::ui
