#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelvan::app {

// What the editor reads from its command line: `--ini PATH` puts the configuration at PATH
// in place of Zelvan.ini beside the executable. Every other argument is the front end's (the
// script of zelvan-drive, Qt's own options), kept in order.
struct CommandLine {
  std::filesystem::path configPath;
  std::vector<std::string> frontEndArguments;
  // What is wrong with the command line. frontEndArguments then holds only those before the
  // fault, so a front end can still act on an argument of its own that comes first.
  std::optional<std::string> error;
};

// arguments: UTF-8, without the program's name.
CommandLine ReadCommandLine(std::span<const std::string> arguments,
                            const std::filesystem::path& executableFolder);

}  // namespace zelvan::app
