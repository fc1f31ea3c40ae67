#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/config_place.h"

namespace zelvan::app {

// What the command line asks of the program before anything else.
enum class Request {
  Run,
  Help,     // --help or -h: the usage, then exit
  Version,  // --version: the version, then exit
};

// What the editor reads from its command line: `--ini PATH` puts the configuration at PATH;
// without it the configuration's place follows ChooseConfigPath. --help and --version end the
// reading where they stand. Every other argument is the front end's (the script of
// zelvan-drive, Qt's own options), kept in order.
struct CommandLine {
  Request request = Request::Run;
  std::filesystem::path configPath;  // empty when no place can hold it
  std::vector<std::string> frontEndArguments;
  // What is wrong with the command line. frontEndArguments then holds only those before the
  // fault, so a front end can still act on an argument of its own that comes first.
  std::optional<std::string> error;
};

// arguments: UTF-8, without the program's name.
CommandLine ReadCommandLine(std::span<const std::string> arguments, const ConfigPlaceFacts& facts);

}  // namespace zelvan::app
