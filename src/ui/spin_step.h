#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/dialog.h"
#include "ui/dialog_template.h"

namespace zelvan::ui {

struct SpinRange {
  int low = 0;
  int high = 100;
};

// A box's text as the spin button reads it: an optional minus sign and digits, nothing else.
std::optional<int> ParseSpinText(std::string_view text);

// The position after one arrow press: the box's number (or the last position when the box
// holds no number), kept in the range, moved by delta and kept in the range again.
// A range given high-to-low runs backwards, so the up arrow still moves towards "high".
int SpinStep(std::string_view boxText, int lastPosition, SpinRange range, int delta);

// The text a spin button writes into its box: a plain signed decimal, no digit grouping.
std::string SpinText(int position);

// What a spin button keeps between presses.
struct SpinState {
  SpinRange range;
  int position = 0;
};

// One press of spin button spinId's arrow, the same in every front end: its edit box takes the
// focus, the box's number is stepped, and the text is written back only when it changes, so an
// arrow at the end of the range neither rewrites the box nor reports a change. False when the
// spin has no edit box to step. Whether the spin itself is usable is the caller's question.
bool PressSpinArrow(Dialog& dialog, const DialogTemplate& layout, int spinId, SpinState& state,
                    int delta);

}  // namespace zelvan::ui
