#pragma once

#include "document/editor_context.h"

namespace zelvan {

// "起動プログラム": lets the user choose the main program the robot starts, rewrites the name
// in the held STARTUP.XML's jump element and writes the file at once. The name is the file's
// path from the card that holds it; for a file on no card the user is asked whether to name it
// in the card's top folder. A change that cannot be made is refused with its reason before
// anything changes.
void SelectStartupProgram(const EditorContext& context);

}  // namespace zelvan
