#pragma once

#include "document/app_services.h"
#include "document/editor_context.h"
#include "document/editor_document.h"
#include "ui/dialog_controller.h"

namespace zelvan {

// The main program options window (dialog 130). It works on the document it was opened with
// and owns nothing of it.
class CToruqueDialog final : public ui::DialogController {
 public:
  CToruqueDialog(EditorDocument& document, const AppServices& services)
      : document_(document), services_(services) {}

  void OnInit(ui::Dialog& dialog) override;
  void OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) override;

 private:
  EditorContext Context(ui::Dialog& dialog) const { return {document_, dialog, services_}; }
  void LoadAtOpening(ui::Dialog& dialog);
  void OnClicked(ui::Dialog& dialog, int id);

  EditorDocument& document_;
  const AppServices& services_;
};

}  // namespace zelvan
