#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog.h"
#include "ui/dialog_controller.h"
#include "ui/dialog_template.h"
#include "ui/spin_step.h"

namespace zelvan::headless {

// A dialog held in memory: the controls of its template with their state, and the user's
// actions on them with the behaviour of the real controls.
class HeadlessDialog final : public ui::Dialog {
 public:
  HeadlessDialog(const ui::DialogTemplate& dialog, ui::DialogController& controller);

  // ui::Dialog
  int Id() const override { return template_.id; }
  std::string Text(int id) const override;
  void SetText(int id, std::string_view text) override;
  bool IsChecked(int id) const override;
  void SetChecked(int id, bool checked) override;
  bool IsEnabled(int id) const override;
  void Enable(int id, bool enabled) override;
  bool IsVisible(int id) const override;
  void Show(int id, bool visible) override;
  void Focus(int id) override;
  void SetSpinRange(int spinId, int low, int high) override;
  void AddListItem(int id, std::string_view text) override;
  int ListSelection(int id) const override;
  void SelectListItem(int id, int index) override;
  void ClearList(int id) override;
  int ListRowCount(int id) const override;
  void SetListColumns(int id, std::span<const ui::ListColumn> columns) override;
  std::vector<std::string> ListHeaders(int id) const override;
  int AddListRow(int id, std::span<const std::string> cells) override;
  std::string ListCell(int id, int row, int column) const override;
  void MarkListRow(int id, int row, bool marked) override;
  bool IsListRowMarked(int id, int row) const override;
  void SetColour(int id, std::optional<ui::Rgb> colour) override;
  void End(int result) override;

  // Runs the controller's initialisation; focus then goes to the first tab stop unless the
  // controller placed it.
  void Initialise();

  // User actions. Each returns false, changing nothing, when the control is absent,
  // disabled, hidden or of a kind that does not take the action.
  bool Click(int id);
  bool Type(int id, std::string_view text);
  // Enter in edit box id: the box takes the focus and says the user is done with it, then the
  // default button, if the dialog has one, is pressed.
  bool PressEnter(int id);
  bool PressSpin(int spinId, int delta);
  bool Select(int id, int index);
  // A click on row of list view id; the row already selected reports nothing.
  bool Pick(int id, int row);
  // The close box or Escape; refused while the dialog's Cancel button is disabled.
  bool Close();
  // The item of the window's menu with this command; refused when the menu has none.
  bool ChooseMenuItem(int command);

  bool Ended() const { return ended_; }
  int Result() const { return result_; }
  const ui::DialogTemplate& Template() const { return template_; }
  int FocusedControl() const { return focus_; }  // 0 when no control has the focus

  // The `show` lines of zelvan-drive for control id (a list view's rows follow its control
  // line, one a line); empty when there is no such control.
  std::string Describe(int id) const;

 private:
  struct Control {
    const ui::ControlTemplate* layout;
    std::string text;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    ui::SpinState spin;
    std::vector<std::string> items;  // drop-down lists
    int selection = -1;              // drop-down lists and list views
    std::vector<std::string> headers;
    struct Row {
      std::vector<std::string> cells;
      bool marked = false;
    };
    std::vector<Row> rows;          // list views
    std::optional<ui::Rgb> colour;  // colour swatches
  };

  Control* Find(int id);
  const Control* Find(int id) const;
  Control* Usable(int id, ui::ControlKind kind);
  Control* FindTable(int id);
  const Control* FindTable(int id) const;
  void CheckRadio(Control& chosen);
  void Notify(int id, ui::Notification notification);
  bool IsEditBox(int id) const;

  const ui::DialogTemplate& template_;
  ui::DialogController& controller_;
  std::vector<Control> controls_;
  int focus_ = 0;
  bool focusPlaced_ = false;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace zelvan::headless
