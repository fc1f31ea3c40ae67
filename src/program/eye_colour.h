#pragma once

#include "document/editor_context.h"

namespace zelvan {

// Rewrites the eye-colour and blink fields of the held main program at once; the file changes
// only when the options are written. With useTemplate the standard or energy-saving orange is
// written (1061 decides); otherwise the user picks a colour, and 1060 is unticked afterwards.
// Nothing happens before a main program was loaded.
void SetIdleEyeColour(const EditorContext& context, bool useTemplate);

// Writes the display pattern selected in 1070 (and the next one, for the symmetric pattern of
// 1066) into every colour field, and hides the list's placeholder. Nothing happens before a
// main program was loaded or while no pattern is selected.
void ApplyDisplayPattern(const EditorContext& context);

// Shows in swatch 1079 the colour the held program's first eye-colour field holds, as the
// robot will show it; the face colour while nothing is held.
void ShowHeldEyeColour(const EditorContext& context);

}  // namespace zelvan
