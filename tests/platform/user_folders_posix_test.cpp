// The user's folders as a POSIX desktop names them, and the folders no setting goes to.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/user_folders.h"
#include "support/environment.h"
#include "support/temp_dir.h"

namespace zelvan::platform {
namespace {

namespace fs = std::filesystem;
using zelvan::testing::ScopedVariable;

TEST(UserConfigFolder, FollowsTheXdgConfigHomeElseTheHomeFolder) {
  const struct {
    const char* config;
    const char* home;
    fs::path expected;
  } cases[] = {
      {"/var/conf", "/home/u", "/var/conf/zelvan"},
      {nullptr, "/home/u", "/home/u/.config/zelvan"},
      {"", "/home/u", "/home/u/.config/zelvan"},
      // A relative base folder does not count.
      {"conf", "/home/u", "/home/u/.config/zelvan"},
  };
  for (const auto& c : cases) {
    const ScopedVariable config("XDG_CONFIG_HOME", c.config);
    const ScopedVariable home("HOME", c.home);
    EXPECT_EQ(UserConfigFolder(), c.expected) << (c.config ? c.config : "(unset)");
  }
}

// Whoever runs an installed program, root included, its folder takes no Zelvan.ini.
TEST(IsInstalledProgramFolder, TheSystemsProgramFoldersAndNoOther) {
  testing::TempDir dir;
  std::error_code error;
  fs::create_directory_symlink("/usr/bin", dir / "bin-link", error);
  struct Case {
    fs::path folder;
    bool installed;
  };
  const Case cases[] = {
      {"/usr/bin", true},
      {"/usr/bin/", true},
      {"/usr/lib/../bin", true},
      {"/usr/local/bin", true},
      {"/bin", true},
      {dir.path(), false},
      {dir / "build", false},
      {"/usr/bin/zelvan-missing", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsInstalledProgramFolder(c.folder), c.installed) << c.folder;
  }
  // The folder a link leads to counts, not the link's own name.
  if (!error) {
    EXPECT_TRUE(IsInstalledProgramFolder(dir / "bin-link"));
  }
}

}  // namespace
}  // namespace zelvan::platform
