#include "chara/chara_dialog.h"

#include "chara/chara_settings.h"
#include "document/config.h"
#include "platform/files.h"
#include "resources/chara_dialog_ids.h"

namespace zelvan {

using namespace chara_dialog_ids;

void CCharaDialog::OnInit(ui::Dialog& dialog) {
  const EditorContext context{document_, dialog, services_};
  if (document_.useFlashAir) {
    (void)LoadCharacterSettings(context, false);
    return;
  }
  document_.charaPath = config::ReadPath(document_.configPath, config::kCharaPath);
  if (document_.charaPath.empty() || !platform::FileExists(document_.charaPath)) return;
  // A remembered file that cannot be used is forgotten, so the next opening does not repeat
  // the complaint.
  if (!LoadCharacterSettings(context, false)) {
    document_.charaPath.clear();
    config::WriteText(document_.configPath, config::kCharaPath, "");
  }
}

void CCharaDialog::OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) {
  if (notification == ui::Notification::Clicked) {
    const EditorContext context{document_, dialog, services_};
    switch (id) {
      case kReadButton:
        (void)LoadCharacterSettings(context, true);
        return;
      case kWriteButton:
        // The dialog closes whatever the write's outcome; its message has been shown.
        WriteCharacterSettings(context);
        dialog.End(ui::kIdOk);
        return;
      default:
        break;
    }
  }
  ui::DialogController::OnCommand(dialog, id, notification);
}

}  // namespace zelvan
