#pragma once

#include <ostream>
#include <string_view>

namespace zelvan::headless {

// Prints one line of zelvan-drive's output and flushes it at once, so a run that hangs or is
// killed still shows everything that happened up to that point.
inline void PrintLine(std::ostream& out, std::string_view line) {
  out << line << '\n' << std::flush;
}

}  // namespace zelvan::headless
