#pragma once

#include "document/editor_context.h"
#include "formats/servolog/servo_log_record.h"
#include "ui/dialog_controller.h"

namespace zelvan {

// The servo selection dialog: which servos take their values from a servo log or capture.
// It works on the importing operation's record and on the main window directly.
class CLogDialog final : public ui::DialogController {
 public:
  CLogDialog(EditorDocument& document, ui::Dialog& mainWindow, const ServoLogRecord& record)
      : document_(document), mainWindow_(mainWindow), record_(record) {}

  void OnInit(ui::Dialog& dialog) override;
  void OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) override;

 private:
  EditorDocument& document_;
  ui::Dialog& mainWindow_;
  const ServoLogRecord& record_;
};

// OK of the selection dialog: the ticked servos' values go into the main window's boxes of the
// value set shown, unchecked until the next write. The document counts as modified even when
// nothing was ticked.
void ApplyServoLog(const ServoLogRecord& record, EditorDocument& document, ui::Dialog& selection,
                   ui::Dialog& window);

// Opens the selection dialog modally over the main window for the record.
void SelectLoggedServos(const EditorContext& context, const ServoLogRecord& record);

}  // namespace zelvan
