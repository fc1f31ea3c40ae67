#pragma once

#include "ui/dialog.h"
#include "ui/dialog_controller.h"
#include "ui/dialog_template.h"

namespace zelvan::ui {

// The close box and Escape stand for the dialog's Cancel button (command kIdCancel), so they
// are refused while that button is disabled; a dialog without one always takes them.
inline bool CloseBoxAccepted(const DialogTemplate& layout, const Dialog& dialog) {
  return !layout.Find(kIdCancel) || dialog.IsEnabled(kIdCancel);
}

}  // namespace zelvan::ui
