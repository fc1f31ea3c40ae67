// The user's folders as Windows names them: the profile, and the roots of removable drives.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/paths.h"
#include "platform/user_folders.h"
#include "support/environment.h"

namespace zelvan::platform {
namespace {

namespace fs = std::filesystem;
using zelvan::testing::ScopedVariable;

// Each case sets all three variables, with null meaning unset. USERPROFILE wins when present.
// HOMEDRIVE and HOMEPATH are joined only when both exist, so a lone HOMEPATH or nothing at all
// gives an empty path.
TEST(HomeFolder, IsTheUserProfile) {
  const struct {
    const char* profile;
    const char* drive;
    const char* path;
    fs::path expected;
  } cases[] = {
      {"C:\\Users\\ユーザー", "D:", "\\Other", PathFromUtf8("C:\\Users\\ユーザー")},
      // The older pair where the profile is not set.
      {nullptr, "D:", "\\Users\\u", "D:\\Users\\u"},
      {nullptr, nullptr, "\\Users\\u", fs::path()},
      {nullptr, nullptr, nullptr, fs::path()},
  };
  // The ScopedVariable objects live for one iteration only, so each case starts from its own three
  // settings and not the previous case's.
  for (const auto& c : cases) {
    const ScopedVariable profile("USERPROFILE", c.profile);
    const ScopedVariable drive("HOMEDRIVE", c.drive);
    const ScopedVariable path("HOMEPATH", c.path);
    EXPECT_EQ(HomeFolder(), c.expected) << (c.profile ? c.profile : "(no profile)");
  }
}

// An empty or relative APPDATA gives an empty path, not a folder under the working directory.
TEST(UserConfigFolder, IsZelvanInTheRoamingApplicationData) {
  const struct {
    const char* appData;
    fs::path expected;
  } cases[] = {
      {"C:\\Users\\ユーザー\\AppData\\Roaming",
       PathFromUtf8("C:\\Users\\ユーザー\\AppData\\Roaming\\Zelvan")},
      {"", fs::path()},
      {"Roaming", fs::path()},  // relative: no folder of the user's
      {nullptr, fs::path()},
  };
  for (const auto& c : cases) {
    const ScopedVariable appData("APPDATA", c.appData);
    EXPECT_EQ(UserConfigFolder(), c.expected) << (c.appData ? c.appData : "(unset)");
  }
  // Unlike the POSIX system folders, the usual Program Files folder is expected not to count as an
  // installed program folder.
  EXPECT_FALSE(IsInstalledProgramFolder("C:\\Program Files\\Zelvan"));
}

// Every drive reported must be a bare root with a drive name. A machine with no removable drive
// checks nothing.
TEST(RemovableMediaFolders, AreDriveRoots) {
  for (const fs::path& root : RemovableMediaFolders()) {
    EXPECT_EQ(root, root.root_path()) << root;
    EXPECT_TRUE(root.has_root_name()) << root;
  }
}

}  // namespace
}  // namespace zelvan::platform
