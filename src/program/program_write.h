#pragma once

#include "document/editor_context.h"

namespace zelvan {

// Patches the options shown in the main program options window (context.window) into the held
// main program and writes its first programLength bytes back to where it came from: the file
// at programPath, or the edition's file on the card. Shows 120 and returns true after a
// successful write; otherwise shows why (121, 131, 132 or 119) and returns false. A refused
// custom value leaves the patches made before it in the image, and writes nothing.
bool WriteProgramOptions(const EditorContext& context);

}  // namespace zelvan
