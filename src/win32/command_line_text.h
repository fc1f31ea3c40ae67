#pragma once

#include <string_view>

namespace zelvan::win32 {

// Shows what --help or --version prints: in the console or the file the program was started
// with, else, started from the desktop, in a message box (the program has no console of its
// own).
void ShowCommandLineText(std::string_view utf8);

}  // namespace zelvan::win32
