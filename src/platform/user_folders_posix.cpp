#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/user_folders.h"

namespace fs = std::filesystem;

namespace zelvan::platform {

namespace {

const passwd* Account() { return getpwuid(getuid()); }

}  // namespace

fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  const passwd* account = Account();
  return account && account->pw_dir ? fs::path(account->pw_dir) : fs::path();
}

std::vector<fs::path> RemovableMediaFolders() {
  std::string user;
  if (const passwd* account = Account(); account && account->pw_name) user = account->pw_name;
  if (user.empty()) {
    if (const char* name = std::getenv("USER"); name) user = name;
  }
  if (user.empty()) return {};
  // udisks mounts under /media/USER on Debian and Ubuntu, under /run/media/USER elsewhere.
  return {fs::path("/media") / user, fs::path("/run/media") / user};
}

}  // namespace zelvan::platform
