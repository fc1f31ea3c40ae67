#pragma once

#include "document/editor_context.h"

namespace zelvan {

enum class OptionsWrite {
  Written,  // 120 shown
  Refused,  // a custom value out of its range: 131 or 132 shown, the focus in its box
  Failed,   // 121 or 119 shown
};

// Patches the options shown in the main program options window (context.window) into the held
// main program and writes its first programLength bytes back to where it came from: the file
// at programPath, or the edition's file on the card. A refused custom value patches nothing
// and writes nothing, so the user can mend it and write again.
OptionsWrite WriteProgramOptions(const EditorContext& context);

}  // namespace zelvan
