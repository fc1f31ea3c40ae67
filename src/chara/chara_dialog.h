#pragma once

#include "document/app_services.h"
#include "document/editor_document.h"
#include "ui/dialog_controller.h"

namespace zelvan {

// The character settings dialog (129). It works on the main window's document directly.
class CCharaDialog final : public ui::DialogController {
 public:
  CCharaDialog(EditorDocument& document, const AppServices& services)
      : document_(document), services_(services) {}

  void OnInit(ui::Dialog& dialog) override;
  void OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) override;

 private:
  EditorDocument& document_;
  const AppServices& services_;
};

}  // namespace zelvan
