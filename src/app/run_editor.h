#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "ui/host.h"

namespace zelvan::app {

// What a front end's host is made with.
struct HostSetup {
  std::filesystem::path configPath;
  // The settings file the configuration names (read afresh at each call): file dialogs that
  // name no folder of their own start beside it.
  std::function<std::filesystem::path()> storedSettingsFile;
};

using HostMaker = std::function<std::unique_ptr<ui::Host>(const HostSetup& setup)>;

inline constexpr int kBadArguments = 2;

// Where the texts of --help and --version go: standard output unless a front end without a
// console of its own says otherwise.
using TextOut = std::function<void(std::string_view text)>;

// The whole run of the editor on a front end. Reads the command line (UTF-8, the program's
// name first) and the configuration's place, and only then has makeHost make the host, so a
// command line that ends the program (--help, --version, a fault) does so before any window
// system is touched; the main window then runs until it closes. Returns the exit status: 0,
// or kBadArguments after a line on standard error.
int RunEditor(std::span<const std::string> arguments, const HostMaker& makeHost,
              const TextOut& print = {});

// The text --help prints.
std::string EditorUsage();

}  // namespace zelvan::app
