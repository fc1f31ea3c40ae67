#pragma once

#include <optional>

#include "document/editor_context.h"
#include "startup/servo_table.h"

namespace zelvan {

// Reads one value box as a signed decimal and checks it against range. On failure the box
// gets the focus and message 106, 107 or 108 is shown.
[[nodiscard]] std::optional<int> ValidateValueBox(const EditorContext& context, int box,
                                                  ValueRange range);

[[nodiscard]] inline std::optional<int> ValidateValueBox(const EditorContext& context, int box,
                                                         int low, int high) {
  return ValidateValueBox(context, box, ValueRange{low, high});
}

// The box's value when it holds a whole number within range; nothing otherwise, and then no
// message appears and the focus stays where it is. A minus sign alone counts as no number.
[[nodiscard]] std::optional<int> ReadValueBoxQuietly(const ui::Dialog& window, int box,
                                                     ValueRange range);

// The range a servo box is checked against on a write: the origin correction's range in value
// set 0; whatever the field holds for the movement limits, which are not range-limited.
constexpr ValueRange ServoValueRange(const ServoRow& row, const EditorDocument& document) {
  return document.valueSet == 0 ? ServoRange(row, document.checkRange) : kFieldRange;
}

}  // namespace zelvan
