#pragma once

#include "document/editor_context.h"

namespace zelvan {

// Which read of STARTUP.XML is wanted.
enum class StartupRead {
  // The stored path or the card, as the main window opens; a file the card does not have is
  // passed over silently, as a stored path whose file is gone is.
  AtOpening,
  // The stored path or the card again (the value-set switch); a missing file is reported.
  Reread,
  // "読込み": a file the user picks on the folder road, the card's file otherwise.
  AskForFile,
  // "設定値取込": another local file's values, taken into the image already held.
  Import,
};

// Reads STARTUP.XML and shows the value set in the window's boxes. True also when the user
// cancelled the file dialog; false after a failure, which the read has reported.
[[nodiscard]] bool ReadStartupSettings(const EditorContext& context, StartupRead read);

// Validates the boxes, encodes them into the image and writes it back to where it was read.
bool WriteStartupSettings(const EditorContext& context);

// True when the held image is a good copy of a file and the road in use leads back to where it
// was read: the only case in which WriteStartupSettings writes.
[[nodiscard]] bool HeldStartupWritesBack(const EditorDocument& document);

// Empties the attenuator and servo boxes and disables the buttons that need a read file.
// Empty boxes hold no value to save, so the document is no longer modified.
void ClearStartupFields(const EditorContext& context);

}  // namespace zelvan
