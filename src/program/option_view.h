#pragma once

#include "formats/program/program_codec.h"
#include "formats/program/program_image.h"
#include "ui/dialog.h"

namespace zelvan {

// Whether the window offers to install or remove an edition's idle-off block (1067), and to
// switch its low-voltage warning on or off (1062).
constexpr bool OffersIdleOff(ProgramEdition edition) {
  return edition == EditionStandardIdle || edition == EditionStandard || edition == EditionAddOn2 ||
         edition == EditionAddOn2DX;
}
constexpr bool OffersWarning(ProgramEdition edition) {
  return edition >= EditionStandardIdle && edition <= EditionAddOn2DX;
}

// Shows in the main program options window what a program of edition holds: every option
// control is set or cleared from options, and enabled where the choice can be written; one
// the edition does not offer is shown as the file holds it, and disabled. The display pattern list
// and its symmetry box start over, since the file's colour fields decide what they mean.
void ShowProgramOptions(ui::Dialog& window, ProgramEdition edition, const ProgramOptions& options);

// Nothing loaded that could be written: every option control cleared and disabled, so no
// choice seems to belong to the file.
void ClearProgramOptions(ui::Dialog& window);

}  // namespace zelvan
