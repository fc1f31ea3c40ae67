/*
 * Wraps a value in double quotes and escapes line breaks, quotes and backslashes.
 */
#include "headless/quote.h"

namespace zelvan::headless {

std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  for (char ch : text) {
    switch (ch) {
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      default:
        // Every other byte, including tabs and UTF-8 sequences, is copied unchanged.
        quoted += ch;
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace zelvan::headless
