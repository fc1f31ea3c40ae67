#pragma once

#include <cstddef>
#include <string_view>

#include "formats/program/program_bytes.h"
#include "formats/program/program_image.h"

namespace zelvan {

// The low-voltage warning region at the edition's warningBlock: the warning's calc block when
// it is on, the program editor's own comment block otherwise. Editions 3, 4 and 5 have one
// byte less room than the rest.
inline constexpr std::size_t kWarningTemplateLength = 271;
[[nodiscard]] std::size_t WarningLengthOf(ProgramEdition edition);

// The calc block with threshold 2200 and the standard edition's jumps; lines end with CR, the
// last with CR LF.
[[nodiscard]] std::string_view WarningBlockTemplate();
// The comment block that stands there without the warning, in the edition's variant (CP932).
[[nodiscard]] std::string_view WarningRestoreBlockOf(ProgramEdition edition);

struct WarningSetting {
  bool on = false;
  bool threshold2100 = false;  // otherwise 2200
};

// Rewrites the whole region, so switching back and forth never accumulates changes.
void WriteLowVoltageWarning(ProgramBytes image, ProgramEdition edition, WarningSetting setting);

}  // namespace zelvan
