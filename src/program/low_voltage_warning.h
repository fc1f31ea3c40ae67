#pragma once

#include "document/editor_context.h"

namespace zelvan {

// Rewrites the low-voltage warning region of the held main program from 1062 (on or off) and
// 1064 (threshold 2100, otherwise 2200), and enables the threshold radios while the warning is
// on. The file changes only when the options are written. Nothing happens before a main
// program was loaded.
void ApplyLowVoltageWarning(const EditorContext& context);

}  // namespace zelvan
