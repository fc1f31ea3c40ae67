#pragma once

#include "document/editor_context.h"

namespace zelvan {

// The character file's operations. The context's window is the character settings dialog.

// Reads the character record and shows it in the radio buttons. askForFile is the user's
// "読込み": on the folder road it asks for the file first, and on the card road a card without
// the file is reported. True when the record is shown, or when the user cancelled the file
// dialog; false after a failure, which leaves "書出し" disabled until a read succeeds.
[[nodiscard]] bool LoadCharacterSettings(const EditorContext& context, bool askForFile);

// Encodes the radio buttons as a record of the kind last read and writes it: to the card's
// root on the card road, to the remembered path otherwise. Reports the outcome either way.
bool WriteCharacterSettings(const EditorContext& context);

}  // namespace zelvan
