#pragma once

#include <string>
#include <string_view>

namespace zelvan::headless {

// A value in double quotes as zelvan-drive prints it: line feed as \n, carriage return as \r,
// quote as \", backslash as \\, so every value stays on its one output line.
std::string Quote(std::string_view text);

}  // namespace zelvan::headless
