/*
 * Simulates a dialog without a window for the headless driver. It keeps one record per template
 * control, holding its text, check state, enabled and visible flags, list items or table rows,
 * selection, spin range and colour. The controller reads and changes these records by id. Script
 * actions first check that the control is usable, meaning enabled, visible and of the right kind.
 * They then update its state, move the focus and notify the controller the way a desktop dialog
 * would. Describe prints a control's state as the lines the script sees.
 */
#include "headless/headless_dialog.h"

#include <algorithm>
#include <string>

#include "headless/quote.h"
#include "ui/close_box.h"
#include "ui/number_text.h"
#include "ui/radio_group.h"

namespace zelvan::headless {

using ui::ControlKind;

// Each control starts enabled and visible unless its template says otherwise. It takes the
// template caption as its text, except edit boxes, which start empty. Records point into
// dialog.controls, so the template must outlive this dialog.
HeadlessDialog::HeadlessDialog(const ui::DialogTemplate& dialog, ui::DialogController& controller)
    : template_(dialog), controller_(controller) {
  controls_.reserve(dialog.controls.size());
  for (const auto& layout : dialog.controls) {
    Control control{.layout = &layout};
    control.enabled = !layout.disabled;
    control.visible = !layout.hidden;
    if (layout.kind != ControlKind::EditBox) control.text = std::string(layout.caption);
    // Records follow the template's order, which CheckRadio relies on to turn a record's address
    // into a template index.
    controls_.push_back(std::move(control));
  }
}

HeadlessDialog::Control* HeadlessDialog::Find(int id) {
  // The static id is never looked up, so controls carrying it can't be read or changed by id.
  if (id == ui::kStaticId) return nullptr;
  // This is a linear search; with duplicate ids the first record wins.
  auto it = std::find_if(controls_.begin(), controls_.end(),
                         [id](const Control& c) { return c.layout->id == id; });
  return it == controls_.end() ? nullptr : &*it;
}

const HeadlessDialog::Control* HeadlessDialog::Find(int id) const {
  // The const overload reuses the non-const search and changes nothing through the cast.
  return const_cast<HeadlessDialog*>(this)->Find(id);
}

std::string HeadlessDialog::Text(int id) const {
  const Control* control = Find(id);
  if (!control) return {};
  // A drop-down gives its selected item's text and a table the first cell of its selected row;
  // with no selection (-1), both give an empty string.
  if (control->layout->kind == ControlKind::DropDownList) {
    return control->selection < 0 ? std::string{} : control->items[control->selection];
  }
  if (control->layout->kind == ControlKind::ListView) {
    return control->selection < 0 ? std::string{} : ListCell(id, control->selection, 0);
  }
  return control->text;
}

void HeadlessDialog::SetText(int id, std::string_view text) {
  Control* control = Find(id);
  // Text is never set on swatches and tables. An edit box then sends TextChanged, while other
  // kinds change their caption without telling the controller.
  if (!control || control->layout->kind == ControlKind::ColourSwatch ||
      control->layout->kind == ControlKind::ListView) {
    return;
  }
  control->text = std::string(text);
  if (control->layout->kind == ControlKind::EditBox) Notify(id, ui::Notification::TextChanged);
}

bool HeadlessDialog::IsChecked(int id) const {
  const Control* control = Find(id);
  return control && control->checked;
}

void HeadlessDialog::SetChecked(int id, bool checked) {
  if (Control* control = Find(id)) control->checked = checked;
}

bool HeadlessDialog::IsEnabled(int id) const {
  const Control* control = Find(id);
  return control && control->enabled;
}

void HeadlessDialog::Enable(int id, bool enabled) {
  if (Control* control = Find(id)) control->enabled = enabled;
}

bool HeadlessDialog::IsVisible(int id) const {
  const Control* control = Find(id);
  return control && control->visible;
}

void HeadlessDialog::Show(int id, bool visible) {
  if (Control* control = Find(id)) control->visible = visible;
}

void HeadlessDialog::Focus(int id) {
  if (!Find(id)) return;
  const int left = focus_;
  focus_ = id;
  // This tells Initialise that the controller has placed the focus itself, so the default focus is
  // not applied.
  focusPlaced_ = true;
  // As a desktop edit box does, the box the focus leaves says the user is done with it.
  if (left != id && IsEditBox(left)) Notify(left, ui::Notification::EditFinished);
}

bool HeadlessDialog::IsEditBox(int id) const {
  const Control* control = Find(id);
  return control && control->layout->kind == ControlKind::EditBox;
}

void HeadlessDialog::SetSpinRange(int spinId, int low, int high) {
  if (Control* control = Find(spinId)) control->spin.range = {low, high};
}

void HeadlessDialog::AddListItem(int id, std::string_view text) {
  Control* control = Find(id);
  if (control && control->layout->kind == ControlKind::DropDownList)
    control->items.emplace_back(text);
}

void HeadlessDialog::SelectListItem(int id, int index) {
  Control* control = Find(id);
  if (!control) return;
  const ControlKind kind = control->layout->kind;
  if (kind != ControlKind::DropDownList && kind != ControlKind::ListView) return;
  // An index of -1 clears the selection. An index past the end, or below -1, is ignored and the
  // old selection stays.
  if (index >= -1 && index < ListRowCount(id)) control->selection = index;
}

void HeadlessDialog::ClearList(int id) {
  Control* control = Find(id);
  if (!control) return;
  const ControlKind kind = control->layout->kind;
  if (kind != ControlKind::DropDownList && kind != ControlKind::ListView) return;
  // Both lists are cleared whatever the kind, since each kind uses only one of them.
  control->items.clear();
  control->rows.clear();
  control->selection = -1;
}

int HeadlessDialog::ListRowCount(int id) const {
  const Control* control = Find(id);
  if (!control) return 0;
  // Drop-downs count items; every other kind counts table rows, so a control that is neither
  // reports 0.
  if (control->layout->kind == ControlKind::DropDownList) {
    return static_cast<int>(control->items.size());
  }
  return static_cast<int>(control->rows.size());
}

HeadlessDialog::Control* HeadlessDialog::FindTable(int id) {
  Control* control = Find(id);
  return control && control->layout->kind == ControlKind::ListView ? control : nullptr;
}

const HeadlessDialog::Control* HeadlessDialog::FindTable(int id) const {
  return const_cast<HeadlessDialog*>(this)->FindTable(id);
}

void HeadlessDialog::SetListColumns(int id, std::span<const ui::ListColumn> columns) {
  Control* table = FindTable(id);
  if (!table) return;
  // New columns drop every row and the selection, so each row has exactly as many cells as there
  // are headers.
  table->headers.clear();
  for (const ui::ListColumn& column : columns) table->headers.emplace_back(column.header);
  table->rows.clear();
  table->selection = -1;
}

std::vector<std::string> HeadlessDialog::ListHeaders(int id) const {
  const Control* table = FindTable(id);
  return table ? table->headers : std::vector<std::string>{};
}

int HeadlessDialog::AddListRow(int id, std::span<const std::string> cells) {
  Control* table = FindTable(id);
  if (!table) return -1;
  Control::Row row;
  // Cells are fitted to the headers: extras are dropped and missing ones stay empty. For example,
  // three headers and two cells give a row ending in an empty cell.
  row.cells.resize(table->headers.size());
  std::copy_n(cells.begin(), std::min(cells.size(), row.cells.size()), row.cells.begin());
  table->rows.push_back(std::move(row));
  // This is the index of the new row; -1 means the id names no table.
  return static_cast<int>(table->rows.size()) - 1;
}

std::string HeadlessDialog::ListCell(int id, int row, int column) const {
  const Control* table = FindTable(id);
  // A row or column out of range gives an empty string rather than an error.
  if (!table || row < 0 || row >= static_cast<int>(table->rows.size())) return {};
  const auto& cells = table->rows[row].cells;
  return column < 0 || column >= static_cast<int>(cells.size()) ? std::string{} : cells[column];
}

void HeadlessDialog::MarkListRow(int id, int row, bool marked) {
  Control* table = FindTable(id);
  if (table && row >= 0 && row < static_cast<int>(table->rows.size())) {
    table->rows[row].marked = marked;
  }
}

bool HeadlessDialog::IsListRowMarked(int id, int row) const {
  const Control* table = FindTable(id);
  return table && row >= 0 && row < static_cast<int>(table->rows.size()) && table->rows[row].marked;
}

void HeadlessDialog::SetColour(int id, std::optional<ui::Rgb> colour) {
  Control* control = Find(id);
  if (control && control->layout->kind == ControlKind::ColourSwatch) control->colour = colour;
}

int HeadlessDialog::ListSelection(int id) const {
  const Control* control = Find(id);
  return control ? control->selection : -1;
}

void HeadlessDialog::End(int result) {
  // This only records the result. PressEnter reads ended_ so that a dialog ended while handling
  // EditFinished gets no default-button click.
  ended_ = true;
  result_ = result;
}

void HeadlessDialog::Initialise() {
  // OnInit may place the focus itself. If it does not, the first enabled, visible tab stop takes
  // the focus, without any notification.
  controller_.OnInit(*this);
  if (focusPlaced_) return;
  auto first = std::find_if(controls_.begin(), controls_.end(), [](const Control& c) {
    return c.layout->tabStop && c.enabled && c.visible;
  });
  if (first != controls_.end()) focus_ = first->layout->id;
}

HeadlessDialog::Control* HeadlessDialog::Usable(int id, ControlKind kind) {
  Control* control = Find(id);
  if (!control || !control->enabled || !control->visible) return nullptr;
  const ControlKind actual = control->layout->kind;
  // A default push button also counts as a push button, so asking for PushButton accepts either
  // kind.
  const bool matches = actual == kind || (kind == ControlKind::PushButton &&
                                          actual == ControlKind::DefaultPushButton);
  return matches ? control : nullptr;
}

bool HeadlessDialog::Click(int id) {
  Control* control = Find(id);
  if (!control) return false;
  const ControlKind kind = control->layout->kind;
  // Usable is asked for the control's own kind, so this checks only that it is enabled and
  // visible.
  if (!Usable(id, kind)) return false;
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
      break;
    case ControlKind::AutoCheckBox:
      control->checked = !control->checked;
      break;
    case ControlKind::AutoRadioButton:
      CheckRadio(*control);
      break;
    default:
      // Other kinds, such as edit boxes or lists, are not clicked.
      return false;
  }
  // The focus moves before Clicked is sent, so an edit box losing the focus reports EditFinished
  // first.
  Focus(id);
  Notify(id, ui::Notification::Clicked);
  return true;
}

void HeadlessDialog::CheckRadio(Control& chosen) {
  // RadioGroupOf works on template indexes. The record's offset in controls_ is that same index
  // because the records follow the template. Only radio buttons in the group are unchecked; other
  // controls there keep their state.
  const auto group =
      ui::RadioGroupOf(template_, static_cast<std::size_t>(&chosen - controls_.data()));
  for (std::size_t i = group.first; i < group.last; ++i) {
    if (controls_[i].layout->kind == ControlKind::AutoRadioButton) controls_[i].checked = false;
  }
  chosen.checked = true;
}

bool HeadlessDialog::Type(int id, std::string_view text) {
  Control* control = Usable(id, ControlKind::EditBox);
  if (!control) return false;
  std::string typed(text);
  // A digits-only box takes full-width digits as ASCII ones, and refuses every other key.
  if (control->layout->digitsOnly) {
    typed = ui::HalfWidthNumber(typed);
    // For example, typing "1a2" into such a box leaves "12".
    std::erase_if(typed, [](char ch) { return ch < '0' || ch > '9'; });
  }
  // The focus moves before the text is replaced, so the box the focus leaves finishes with its own
  // text.
  Focus(id);
  // Typing replaces the whole text; there is no caret to insert at.
  control->text = typed;
  Notify(id, ui::Notification::TextTyped);
  return true;
}

bool HeadlessDialog::PressEnter(int id) {
  if (!Usable(id, ControlKind::EditBox)) return false;
  Focus(id);
  Notify(id, ui::Notification::EditFinished);
  // Then, as on a desktop, Enter presses the dialog's default button, when it has a usable
  // one; the focus stays in the box.
  const auto isDefault = [](const Control& control) {
    return control.layout->kind == ControlKind::DefaultPushButton;
  };
  const auto button = std::find_if(controls_.begin(), controls_.end(), isDefault);
  // Only the first default button in template order is tried. Its Clicked goes straight to the
  // controller without moving the focus.
  if (!ended_ && button != controls_.end() &&
      Usable(button->layout->id, ControlKind::DefaultPushButton)) {
    Notify(button->layout->id, ui::Notification::Clicked);
  }
  return true;
}

bool HeadlessDialog::PressSpin(int spinId, int delta) {
  Control* spin = Usable(spinId, ControlKind::SpinButton);
  // The press counts only when the spin is usable and PressSpinArrow accepts it with this spin's
  // stored range.
  return spin && ui::PressSpinArrow(*this, template_, spinId, spin->spin, delta);
}

bool HeadlessDialog::Select(int id, int index) {
  Control* control = Usable(id, ControlKind::DropDownList);
  // An out-of-range index is refused, not clamped.
  if (!control || index < 0 || index >= static_cast<int>(control->items.size())) return false;
  control->selection = index;
  Focus(id);
  Notify(id, ui::Notification::SelectionChanged);
  return true;
}

bool HeadlessDialog::Pick(int id, int row) {
  Control* table = Usable(id, ControlKind::ListView);
  if (!table || row < 0 || row >= static_cast<int>(table->rows.size())) return false;
  Focus(id);
  // Picking the selected row again moves the focus but sends no SelectionChanged.
  if (table->selection == row) return true;
  table->selection = row;
  Notify(id, ui::Notification::SelectionChanged);
  return true;
}

bool HeadlessDialog::Close() {
  // Closing acts as a click on Cancel, sent only when CloseBoxAccepted allows it for this template
  // and dialog state.
  if (!ui::CloseBoxAccepted(template_, *this)) return false;
  Notify(ui::kIdCancel, ui::Notification::Clicked);
  return true;
}

bool HeadlessDialog::ChooseMenuItem(int command) {
  // Only commands found in the template's menu reach the controller.
  if (!template_.FindMenuItem(command)) return false;
  Notify(command, ui::Notification::MenuCommand);
  return true;
}

// Every notification is a direct call, so the controller may change or end the dialog before the
// action that caused it returns.
void HeadlessDialog::Notify(int id, ui::Notification notification) {
  controller_.OnCommand(*this, id, notification);
}

std::string HeadlessDialog::Describe(int id) const {
  const Control* control = Find(id);
  if (!control) return {};
  // Flags print as 1 or 0; focus is 1 only on the control that holds it.
  std::string line =
      "control " + std::to_string(id) + " text=" + Quote(Text(id)) +
      " checked=" + (control->checked ? "1" : "0") + " enabled=" + (control->enabled ? "1" : "0") +
      " visible=" + (control->visible ? "1" : "0") + " focus=" + (focus_ == id ? "1" : "0");
  if (control->layout->kind == ControlKind::SpinButton) {
    line += " range=" + std::to_string(control->spin.range.low) + ".." +
            std::to_string(control->spin.range.high);
  }
  if (control->layout->kind == ControlKind::ColourSwatch) {
    const auto& c = control->colour;
    line += " colour=" + (c ? std::to_string(c->red) + "," + std::to_string(c->green) + "," +
                                  std::to_string(c->blue)
                            : std::string("none"));
  }
  const ControlKind kind = control->layout->kind;
  // Lists and tables add their row count and selection, where -1 means none.
  if (kind == ControlKind::DropDownList || kind == ControlKind::ListView) {
    line += " items=" + std::to_string(ListRowCount(id)) +
            " selected=" + std::to_string(control->selection);
  }
  if (kind == ControlKind::ListView) {
    for (std::size_t row = 0; row < control->rows.size(); ++row) {
      // Each table row follows on its own line, led by the dialog's template id, the control id
      // and the row index, then every cell quoted and the mark. For example, a line beginning "row
      // 100 1001 2" is row 2 of control 1001 in dialog 100.
      line += "\nrow " + std::to_string(template_.id) + ' ' + std::to_string(id) + ' ' +
              std::to_string(row);
      for (const std::string& cell : control->rows[row].cells) line += ' ' + Quote(cell);
      line += control->rows[row].marked ? " marked=1" : " marked=0";
    }
  }
  return line;
}

}  // namespace zelvan::headless
