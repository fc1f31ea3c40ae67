/*
 * Lists a radio group's radios and chooses which one Tab lands on, from the group bounds and the
 * caller's checked test.
 */
#include "ui/radio_tab_stop.h"

#include "ui/radio_group.h"

namespace zelvan::ui {

std::optional<RadioTabStops> RadioTabStopsOf(const DialogTemplate& dialog, std::size_t index,
                                             const std::function<bool(std::size_t)>& isChecked) {
  const auto [first, last] = RadioGroupOf(dialog, index);
  const ControlTemplate& leader = dialog.controls[first];
  // Only the group's first control decides whether Tab handling applies.
  if (leader.kind != ControlKind::AutoRadioButton || !leader.tabStop) return std::nullopt;
  // The leader, which is a radio here, is the stop when none is checked.
  RadioTabStops stops{.stop = first};
  bool checkedFound = false;
  for (std::size_t i = first; i < last; ++i) {
    // Labels and other non-radios inside the group are skipped.
    if (dialog.controls[i].kind != ControlKind::AutoRadioButton) continue;
    stops.radios.push_back(i);
    // If several radios are checked, the earliest one is the stop.
    if (!checkedFound && isChecked(i)) {
      stops.stop = i;
      checkedFound = true;
    }
  }
  return stops;
}

}  // namespace zelvan::ui
