/*
 * Steps a spin button's buddy edit box by parsing its text (full-width digits included), moving
 * and clamping the position, and writing it back only when the text changes.
 */
#include "ui/spin_step.h"

#include <algorithm>
#include <charconv>

#include "ui/number_text.h"

namespace zelvan::ui {

std::optional<int> ParseSpinText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars takes a leading '-' but no '+' or spaces. An out-of-range number sets an error, so
  // it is treated as no number.
  auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

int SpinStep(std::string_view boxText, int lastPosition, SpinRange range, int delta) {
  const int low = std::min(range.low, range.high);
  const int high = std::max(range.low, range.high);
  // For a reversed range, direction is -1. With range {10, 0}, box "3" and delta 1, start is 3 and
  // next is 2.
  const int direction = range.low <= range.high ? 1 : -1;
  // The clamp runs first, so a typed 500 in 0..100 steps from 100.
  const long long start =
      std::clamp(ParseSpinText(HalfWidthNumber(boxText)).value_or(lastPosition), low, high);
  // The sum is taken in long long so that a position at INT_MAX plus delta cannot overflow before
  // the clamp.
  const long long next = start + static_cast<long long>(delta) * direction;
  return static_cast<int>(std::clamp<long long>(next, low, high));
}

std::string SpinText(int position) { return std::to_string(position); }

bool PressSpinArrow(Dialog& dialog, const DialogTemplate& layout, int spinId, SpinState& state,
                    int delta) {
  const ControlTemplate* spin = layout.Find(spinId);
  const ControlTemplate* box = spin ? layout.Find(spin->buddy) : nullptr;
  if (!box || box->kind != ControlKind::EditBox) return false;
  // state.position is updated even when the box text is not rewritten.
  state.position = SpinStep(dialog.Text(box->id), state.position, state.range, delta);
  const std::string text = SpinText(state.position);
  dialog.Focus(box->id);
  // The compare matters because SetText raises TextChanged even for identical text.
  if (dialog.Text(box->id) != text) dialog.SetText(box->id, text);
  return true;
}

}  // namespace zelvan::ui
