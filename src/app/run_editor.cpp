#include "app/run_editor.h"

#include <iostream>

#include "app/command_line.h"
#include "app/zelvan_app.h"
#include "document/config.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/http.h"

namespace zelvan::app {

int RunEditor(std::span<const std::string> arguments, const HostMaker& makeHost) {
  const CommandLine line = ReadCommandLine(arguments.empty() ? arguments : arguments.subspan(1),
                                           platform::ExecutableFolder());
  if (line.error) {
    std::cerr << "zelvan: " << *line.error << '\n';
    return kBadArguments;
  }
  const std::filesystem::path& configPath = line.configPath;
  const std::unique_ptr<ui::Host> host =
      makeHost({.configPath = configPath, .storedSettingsFile = [configPath] {
                  return config::ReadPath(configPath, config::kStartupPath);
                }});
  const platform::SystemClock clock;
  platform::SystemHttpClient http;
  CZelvanApp editor(
      {.host = *host, .clock = clock, .http = http, .cardHost = platform::CardHostName()},
      configPath);
  return editor.Run();
}

}  // namespace zelvan::app
