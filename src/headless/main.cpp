/*
 * Entry point of zelvan-drive. It turns the command line into UTF-8 strings and passes them to
 * DriveMain with the standard streams, as a null-terminated argv.
 */
#include <iostream>
#include <string>
#include <vector>

#include "headless/drive.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  zelvan::platform::UseUtf8StandardStreams();
  std::vector<std::string> arguments = zelvan::platform::Utf8Arguments(argc, argv);
  std::vector<char*> pointers;
  // The pointers point into arguments, which therefore must stay alive and unchanged until
  // DriveMain returns.
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return zelvan::headless::DriveMain(static_cast<int>(arguments.size()), pointers.data(), std::cin,
                                     std::cout, std::cerr);
}
