#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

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

fs::path UserConfigFolder() {
  // The XDG base directories count only when absolute.
  if (const char* config = std::getenv("XDG_CONFIG_HOME");
      config != nullptr && fs::path(config).is_absolute()) {
    return fs::path(config) / "zelvan";
  }
  const fs::path home = HomeFolder();
  return home.is_absolute() ? home / ".config" / "zelvan" : fs::path();
}

bool IsInstalledProgramFolder(const fs::path& folder) {
  // The system's program folders, and the one this build installs to when configured with a
  // prefix of its own.
  static constexpr std::array<std::string_view, 9> kSystemFolders = {
      "/bin",           "/sbin",           "/usr/bin",         "/usr/sbin",          "/usr/games",
      "/usr/local/bin", "/usr/local/sbin", "/usr/local/games", ZELVAN_INSTALL_BINDIR};
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(folder, error);
  if (error) return false;
  for (const std::string_view system : kSystemFolders) {
    const fs::path systemFolder = fs::weakly_canonical(fs::path(system), error);
    if (!error && systemFolder == canonical) return true;
  }
  return false;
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
