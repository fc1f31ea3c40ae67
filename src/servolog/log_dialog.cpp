/*
 * Runs the servo selection dialog and copies the chosen logged values into the main window.
 * SelectLoggedServos shows CLogDialog modally; OnInit clears every check box, and OK goes to
 * ApplyServoLog. For each ticked row it writes that row's logged value into the main window box of
 * the same row, then ends the dialog.
 */
#include "servolog/log_dialog.h"

#include <string>

#include "resources/dialog_templates.h"
#include "resources/servo_select_ids.h"
#include "startup/servo_table.h"

namespace zelvan {

using servo_select_ids::kServoChecks;

// Rows line up only because check IDs, servo table and logged values share one count and one index
// order.
static_assert(kServoChecks.size() == kLoggedServoCount && ServoTable.size() == kLoggedServoCount);

void CLogDialog::OnInit(ui::Dialog& dialog) {
  // Every import starts from a clean choice.
  for (const int check : kServoChecks) dialog.SetChecked(check, false);
}

void CLogDialog::OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) {
  if (notification == ui::Notification::Clicked && id == ui::kIdOk) {
    ApplyServoLog(record_, document_, dialog, mainWindow_);
    return;
  }
  // Cancel and all other commands go to the base controller.
  DialogController::OnCommand(dialog, id, notification);
}

void ApplyServoLog(const ServoLogRecord& record, EditorDocument& document, ui::Dialog& selection,
                   ui::Dialog& window) {
  const auto values = LoggedServoValues(record);
  for (std::size_t row = 0; row < kLoggedServoCount; ++row) {
    if (selection.IsChecked(kServoChecks[row])) {
      window.SetText(ServoTable[row].valueBox, std::to_string(values[row]));
    }
  }
  // Set even when no box was ticked.
  document.modified = true;
  selection.End(ui::kIdOk);
}

void SelectLoggedServos(const EditorContext& context, const ServoLogRecord& record) {
  CLogDialog dialog(context.document, context.window, record);
  (void)context.host().RunModal(resources::ServoSelectDialogTemplate(), dialog);
}

}  // namespace zelvan
