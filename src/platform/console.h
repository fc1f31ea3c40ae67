#pragma once

#include <string>
#include <vector>

namespace zelvan::platform {

// The program's arguments as UTF-8 text. On Windows they come from the wide command line: the
// narrow argv holds only what the ANSI code page can, so a Japanese name would not survive it.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Standard input, output and error pass bytes unchanged (on Windows no line-end translation),
// and a console shows the UTF-8 text written to it as such.
void UseUtf8StandardStreams();

}  // namespace zelvan::platform
