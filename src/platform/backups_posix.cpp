/*
 * Picks the POSIX backup folder from XDG_STATE_HOME, else HOME; the configuration folder argument
 * goes unused.
 */
#include <cstdlib>

#include "platform/backups.h"

namespace fs = std::filesystem;

namespace zelvan::platform {

fs::path BackupFolder(const fs::path&) {
  // The XDG base directories count only when absolute.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && fs::path(state).is_absolute()) {
    return fs::path(state) / "zelvan" / "backups";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && fs::path(home).is_absolute()) {
    return fs::path(home) / ".local" / "state" / "zelvan" / "backups";
  }
  // Neither variable is absolute, so the path is empty, which KeepBackup reports as Failed.
  return {};
}

}  // namespace zelvan::platform
