#pragma once

#include <filesystem>

namespace zelvan::app {

// What decides where Zelvan.ini lies when the command line names no file.
struct ConfigPlaceFacts {
  std::filesystem::path executableFolder;
  bool executableFolderIsInstalled = false;  // /usr/bin and the like: never written
  bool configBesideExecutable = false;       // a Zelvan.ini lies in executableFolder
  std::filesystem::path userConfigFolder;    // empty when the system names none
};

// Beside the executable when one is already there and the folder is no installed program's
// (a portable copy: an unpacked zip, a build folder); otherwise in the user's configuration
// folder. Where the system names no such folder: beside a portable executable, and nowhere
// (an empty path: settings are not kept) for an installed one.
std::filesystem::path ChooseConfigPath(const ConfigPlaceFacts& facts);

// The facts of this system for the running executable.
ConfigPlaceFacts ConfigPlaceFactsOfThisRun();

}  // namespace zelvan::app
