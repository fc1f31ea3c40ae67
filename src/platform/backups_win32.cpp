#include "platform/backups.h"
#include "platform/win32_environment.h"

namespace fs = std::filesystem;

namespace zelvan::platform {

// The user's local application data, as Windows programs keep what is theirs and not roamed;
// beside the configuration where that is not set.
fs::path BackupFolder(const fs::path& configFolder) {
  if (const auto local = EnvironmentVariable(L"LOCALAPPDATA")) {
    const fs::path folder(*local);
    if (folder.is_absolute()) return folder / "Zelvan" / "backups";
  }
  if (!configFolder.empty()) return configFolder / "backups";
  return {};
}

}  // namespace zelvan::platform
