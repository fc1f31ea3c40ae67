/*
 * Turns the editor's arguments into a CommandLine in one pass, stopping at the first --help,
 * --version or malformed --ini and passing every other argument through in order. Only after the
 * loop is the configuration path settled, from --ini or from ChooseConfigPath.
 */
#include "app/command_line.h"

#include <system_error>

#include "platform/paths.h"

namespace zelvan::app {

CommandLine ReadCommandLine(std::span<const std::string> arguments, const ConfigPlaceFacts& facts) {
  CommandLine line;
  std::optional<std::filesystem::path> iniPath;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--help" || arguments[i] == "-h") {
      line.request = Request::Help;
      return line;
    }
    if (arguments[i] == "--version") {
      line.request = Request::Version;
      return line;
    }
    if (arguments[i] != "--ini") {
      line.frontEndArguments.push_back(arguments[i]);
      continue;
    }
    if (iniPath) {
      line.error = "--ini is given twice";
      return line;
    }
    if (i + 1 >= arguments.size()) {
      line.error = "--ini needs a path";
      return line;
    }
    // The ++i consumes the path, so it is never passed on to the front end.
    iniPath = platform::PathFromUtf8(arguments[++i]);
  }
  // Made absolute at once: the configuration stays where it was asked for, whatever the
  // working folder becomes.
  std::error_code error;
  line.configPath = iniPath ? std::filesystem::absolute(*iniPath, error) : ChooseConfigPath(facts);
  return line;
}

}  // namespace zelvan::app
