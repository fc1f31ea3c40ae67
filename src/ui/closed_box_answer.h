#pragma once

#include "ui/host.h"

namespace zelvan::ui {

// The answer of a message box closed without one of its buttons (the close box, Escape):
// the way out it offers. A box without Cancel or No can only be acknowledged.
constexpr Answer ClosedBoxAnswer(MessageStyle style) {
  switch (LookOf(style).buttons) {
    case MessageButtons::Ok:
      return Answer::Ok;
    case MessageButtons::YesNo:
      return Answer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
      return Answer::Cancel;
  }
  return Answer::Cancel;
}

}  // namespace zelvan::ui
