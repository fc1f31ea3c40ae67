#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvan::platform {

// The program's arguments as UTF-8 text. On Windows they come from the wide command line: the
// narrow argv holds only what the ANSI code page can, so a Japanese name would not survive it.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Standard input, output and error pass bytes unchanged (on Windows no line-end translation),
// and a console shows the UTF-8 text written to it as such.
void UseUtf8StandardStreams();

// For a program without a console of its own (the Windows GUI subsystem): writes the text to
// standard output when the caller redirected it to a file or pipe (the UTF-8 bytes as they
// are), else to the console of the program that started it (as UTF-16, so any character
// shows). False when there is neither, and the text has to be shown some other way; a
// failed write counts as written, as it would for a console program. Elsewhere: standard
// output, always true.
bool WriteToParentConsole(std::string_view utf8);

}  // namespace zelvan::platform
