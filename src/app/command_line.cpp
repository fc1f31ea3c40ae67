#include "app/command_line.h"

#include <system_error>

#include "document/config.h"
#include "platform/paths.h"

namespace zelvan::app {

CommandLine ReadCommandLine(std::span<const std::string> arguments,
                            const std::filesystem::path& executableFolder) {
  CommandLine line;
  std::optional<std::filesystem::path> iniPath;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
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
    iniPath = platform::PathFromUtf8(arguments[++i]);
  }
  // Made absolute at once: the configuration stays where it was asked for, whatever the
  // working folder becomes.
  std::error_code error;
  line.configPath =
      iniPath ? std::filesystem::absolute(*iniPath, error) : config::ConfigPathIn(executableFolder);
  return line;
}

}  // namespace zelvan::app
