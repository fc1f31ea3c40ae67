#pragma once

#include "document/editor_context.h"
#include "formats/program/program_image.h"

namespace zelvan {

// The edition the window's edition radios ask for: 0, or 3 to 7.
ProgramEdition CandidateEdition(const ui::Dialog& window);

// The edition radio that shows edition; 1073 for 0, 1, 2 and every number that names none.
int EditionRadioOf(ProgramEdition edition);

// Reads the main program of the candidate edition into the document's image, confirms its
// edition and shows its options in the main program options window (context.window). With
// askForFile the user picks the file on the folder road; otherwise the stored path is read.
// True when the file was loaded, and when the user cancelled the file dialog; false after a
// failure, which the load has reported (a failed card exchange, and a program missing on the
// card at askForFile false, silently). A failure leaves "書出し" disabled.
bool LoadProgram(const EditorContext& context, bool askForFile);

}  // namespace zelvan
