#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "ui/dialog_template.h"

namespace zelvan::ui {

// The Tab key reaches a radio group once: at its checked radio, or at its first when none is.
struct RadioTabStops {
  std::vector<std::size_t> radios;  // the group's radios (template indices), in order
  std::size_t stop = 0;             // the one of them Tab reaches
};

// The tab stops of the radio group that control index belongs to, given which radios are
// checked now. Nothing when the group does not begin with a radio that takes Tab: such a
// group keeps the stops its template gives it.
std::optional<RadioTabStops> RadioTabStopsOf(const DialogTemplate& dialog, std::size_t index,
                                             const std::function<bool(std::size_t)>& isChecked);

}  // namespace zelvan::ui
