#pragma once

#include <cstddef>

#include "ui/dialog_template.h"

namespace zelvan::ui {

// Template indices [first, last) of the radio group that control `index` belongs to: from the
// nearest control marked groupStart at or before it up to the next one. Controls of other kinds
// inside that range (a label between two radios) do not split it.
struct RadioGroup {
  std::size_t first = 0;
  std::size_t last = 0;
};

RadioGroup RadioGroupOf(const DialogTemplate& dialog, std::size_t index);

}  // namespace zelvan::ui
