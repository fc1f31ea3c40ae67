/*
 * Runs the editor from raw process arguments. It reads the command line and answers --help and
 * --version through the text sink. A bad command line is reported on standard error; otherwise the
 * host, clock, HTTP client and card address source are built for CZelvanApp, whose exit code is
 * returned.
 */
#include "app/run_editor.h"

#include <iostream>

#include "app/command_line.h"
#include "app/zelvan_app.h"
#include "document/card_address_setting.h"
#include "document/config.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/http.h"
#include "version/zelvan_version.h"

namespace zelvan::app {

std::string EditorUsage() {
  return "usage: zelvan [--ini PATH] [--help] [--version]\n"
         "The settings editor of the robot's SD card.\n"
         "\n"
         "  --ini PATH   keep the settings in PATH\n"
         "  --help       show this text and exit\n"
         "  --version    show the version and exit\n"
         "\n"
         "Without --ini the settings are kept in Zelvan.ini beside the program when one lies\n"
         "there (a portable copy), else in the user's configuration folder\n"
#ifdef _WIN32
         "(%APPDATA%\\Zelvan).\n"
#else
         "($XDG_CONFIG_HOME/zelvan, or ~/.config/zelvan).\n"
#endif
         "ZELVAN_CARD_HOST, when set, names the Wi-Fi SD card in place of the address set in\n"
         "the editor.\n";
}

int RunEditor(std::span<const std::string> arguments, const HostMaker& makeHost,
              const TextOut& print) {
  // The first argument is dropped as the program's name; an empty list is passed through
  // unchanged.
  const CommandLine line = ReadCommandLine(arguments.empty() ? arguments : arguments.subspan(1),
                                           ConfigPlaceFactsOfThisRun());
  // Without a sink supplied, text goes to standard output, flushed so it appears before the exit.
  const TextOut out =
      print ? print : [](std::string_view text) { std::cout << text << std::flush; };
  switch (line.request) {
    case Request::Help:
      out(EditorUsage());
      return 0;
    case Request::Version:
      out("zelvan " + std::string(kVersion) + "\n");
      return 0;
    case Request::Run:
      break;
  }
  // Checked after the requests, so --help before a malformed --ini still prints the usage and
  // exits 0.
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
      {.host = *host,
       .clock = clock,
       .http = http,
       .cardHost = CardAddressSource(configPath, platform::CardHostFromEnvironment())},
      configPath);
  return editor.Run();
}

}  // namespace zelvan::app
