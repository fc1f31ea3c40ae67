#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/rgb.h"

namespace zelvan::ui {

// A column of a list view: its header and its width in dialog units (quarters of the dialog
// font's average character width).
struct ListColumn {
  std::string_view header;
  int width = 0;
};

// One open dialog, its controls addressed by their resource IDs.
class Dialog {
 public:
  virtual ~Dialog() = default;

  virtual int Id() const = 0;  // the dialog's resource number
  virtual std::string Text(int id) const = 0;
  // Edit boxes raise TextChanged for every SetText, even one that leaves the text as it was.
  virtual void SetText(int id, std::string_view text) = 0;
  virtual bool IsChecked(int id) const = 0;
  // State only: never runs a click handler and never touches the other radios of a group.
  virtual void SetChecked(int id, bool checked) = 0;
  virtual bool IsEnabled(int id) const = 0;
  virtual void Enable(int id, bool enabled) = 0;
  virtual bool IsVisible(int id) const = 0;
  virtual void Show(int id, bool visible) = 0;
  virtual void Focus(int id) = 0;
  virtual void SetSpinRange(int spinId, int low, int high) = 0;
  virtual void AddListItem(int id, std::string_view text) = 0;
  virtual int ListSelection(int id) const = 0;  // -1 when nothing is selected
  // State only, as SetChecked: selects entry index, or nothing at -1, without a notification.
  // Drop-down lists and list views alike; for a list view the entry is a row.
  virtual void SelectListItem(int id, int index) = 0;
  // Removes every entry of a drop-down list or every row of a list view, and the selection,
  // without a notification.
  virtual void ClearList(int id) = 0;
  // Entries of a drop-down list, rows of a list view.
  virtual int ListRowCount(int id) const = 0;

  // List views: a table of text rows in the order the program adds them, with a header per
  // column, one selected row and rows the user sees marked. Text(id) is the selected row's
  // first cell. A user's pick of another row notifies SelectionChanged.
  // Sets the columns and removes every row.
  virtual void SetListColumns(int id, std::span<const ListColumn> columns) = 0;
  virtual std::vector<std::string> ListHeaders(int id) const = 0;
  // Adds a row at the end: a cell per column, missing cells empty, extra ones dropped. Returns
  // the row's index, or -1 when id is no list view.
  virtual int AddListRow(int id, std::span<const std::string> cells) = 0;
  virtual std::string ListCell(int id, int row, int column) const = 0;
  virtual void MarkListRow(int id, int row, bool marked) = 0;
  virtual bool IsListRowMarked(int id, int row) const = 0;
  // A colour swatch shows colour, or the window's face for nothing.
  virtual void SetColour(int id, std::optional<Rgb> colour) = 0;
  virtual void End(int result) = 0;  // ends this modal dialog
};

}  // namespace zelvan::ui
