/*
 * Decides where Zelvan.ini lives. ChooseConfigPath is a pure decision on ConfigPlaceFacts, and
 * ConfigPlaceFactsOfThisRun gathers those facts from the platform, so the decision can be tested
 * apart from the running system.
 */
#include "app/config_place.h"

#include "document/config.h"
#include "platform/files.h"
#include "platform/user_folders.h"

namespace zelvan::app {

std::filesystem::path ChooseConfigPath(const ConfigPlaceFacts& facts) {
  if (facts.executableFolderIsInstalled) {
    // Not even when one lies there: the folder is the package manager's.
    if (facts.userConfigFolder.empty()) return {};
    return config::ConfigPathIn(facts.userConfigFolder);
  }
  // A portable copy falls back to its own folder when the system names no user folder.
  if (facts.configBesideExecutable || facts.userConfigFolder.empty()) {
    return config::ConfigPathIn(facts.executableFolder);
  }
  return config::ConfigPathIn(facts.userConfigFolder);
}

ConfigPlaceFacts ConfigPlaceFactsOfThisRun() {
  const std::filesystem::path folder = platform::ExecutableFolder();
  return {.executableFolder = folder,
          .executableFolderIsInstalled = platform::IsInstalledProgramFolder(folder),
          .configBesideExecutable = platform::FileExists(config::ConfigPathIn(folder)),
          .userConfigFolder = platform::UserConfigFolder()};
}

}  // namespace zelvan::app
