#pragma once

#include "win32/system.h"

#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog.h"
#include "ui/dialog_controller.h"
#include "ui/dialog_template.h"
#include "ui/spin_step.h"

namespace zelvan::win32 {

// One dialog built from its template by the dialog manager, its controls driven by a
// controller. An edit box reports the program's writes as TextChanged and the user's keys as
// TextTyped, and says EditFinished on Enter in it and whenever the focus leaves it; clicks arrive
// after the control's own state change, and a radio click clears the rest of its group (hidden and
// disabled radios too) before the handler runs; the spin arrows step their box by the shared rule;
// the close box and Escape arrive as a click on Cancel (2), which the controller may ignore to keep
// the window open. A template with the About item gets it in the window's system menu, and F1
// chooses it too.
class Win32Dialog final : public ui::Dialog {
 public:
  Win32Dialog(const ui::DialogTemplate& dialog, ui::DialogController& controller);
  ~Win32Dialog() override;
  Win32Dialog(const Win32Dialog&) = delete;
  Win32Dialog& operator=(const Win32Dialog&) = delete;

  // Runs the dialog modally over owner (nullptr: on its own, as the main window) until End;
  // returns End's value. The controller's initialisation runs before the window shows, and
  // the window never shows when it ends the dialog.
  int RunModal(HWND owner);
  // Creates the window modeless and hidden and runs the controller's initialisation; the
  // caller shows it, and pumps its messages through IsDialogMessage. Destroyed with the
  // object.
  HWND Create(HWND owner);

  HWND Window() const { return window_; }
  bool Ended() const { return ended_; }
  int Result() const { return result_; }
  // The window of control id; nullptr for none.
  HWND ControlWindow(int id) const;
  // Every control's window, in template order.
  const std::vector<HWND>& ControlWindows() const { return controls_; }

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

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog(HWND window);
  void OnControlCommand(std::size_t index, int code);
  void OnEnterInBox();
  void ReportListChoice(std::size_t index);
  void OnSpinDelta(std::size_t index, int delta);
  INT_PTR OnTableNotify(std::size_t index, NMHDR* header);
  HWND Table(int id) const;
  void Notify(int id, ui::Notification notification);

  int IndexOf(int id) const;
  bool Usable(std::size_t index) const;
  void CheckRadio(std::size_t index);
  void RefreshGroupTabStop(std::size_t index);
  void MoveFocusAwayFrom(HWND control);

  const ui::DialogTemplate& template_;
  ui::DialogController& controller_;
  HWND window_ = nullptr;
  bool modal_ = false;
  std::vector<HWND> controls_;         // parallel to the template's controls
  std::vector<ui::SpinState> spins_;   // parallel too; used by spin buttons only
  std::vector<int> listReported_;      // parallel too: the list entry last reported, or -1
  std::vector<HBRUSH> swatchBrushes_;  // parallel too: a colour swatch's colour, or nullptr
  std::vector<HFONT> markFonts_;       // parallel too: a list view's face for marked rows
  int quietTables_ = 0;                // > 0 while the program changes a list view
  int quietEdits_ = 0;                 // > 0 while the program writes a box's text
  bool focusPlaced_ = false;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace zelvan::win32
