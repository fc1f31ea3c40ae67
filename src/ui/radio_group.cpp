/*
 * Finds a control's radio group bounds by scanning outward for groupStart marks.
 */
#include "ui/radio_group.h"

namespace zelvan::ui {

RadioGroup RadioGroupOf(const DialogTemplate& dialog, std::size_t index) {
  const auto& controls = dialog.controls;
  // The scan stops at index 0 even when that control is unmarked, so the first control always
  // opens a group.
  std::size_t first = index;
  while (first > 0 && !controls[first].groupStart) --first;
  // The scan starts past index, so the control's own groupStart mark does not end its group.
  std::size_t last = index + 1;
  while (last < controls.size() && !controls[last].groupStart) ++last;
  return {first, last};
}

}  // namespace zelvan::ui
