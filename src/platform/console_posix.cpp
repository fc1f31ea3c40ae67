/*
 * On POSIX the arguments and standard streams already hold plain bytes, so each call passes them
 * through.
 */
#include <iostream>

#include "platform/console.h"

namespace zelvan::platform {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

// Nothing to set: POSIX streams have no text mode.
void UseUtf8StandardStreams() {}

bool WriteToParentConsole(std::string_view utf8) {
  std::cout << utf8 << std::flush;
  return true;
}

}  // namespace zelvan::platform
