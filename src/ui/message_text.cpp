/*
 * Expands %1 to %9 in a single pass over the text, so inserted arguments are never scanned again.
 */
#include "ui/message_text.h"

namespace zelvan::ui {

std::string FillPlaceholders(std::string_view text, std::span<const std::string> args) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' at the end, or one followed by anything but 1 to 9 (such as "%0"), is copied as it is.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto index = static_cast<std::size_t>(text[i + 1] - '1');
      if (index < args.size()) result += args[index];
      // Skips the digit. "%1 of %2" with one argument gives "x of ".
      ++i;
      continue;
    }
    result += text[i];
  }
  return result;
}

}  // namespace zelvan::ui
