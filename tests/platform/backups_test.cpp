#include "platform/backups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "support/environment.h"
#include "temp_folder.h"

namespace zelvan::platform {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::Entries;

class KeepBackupTest : public testing::TempFolderTest {
 protected:
  fs::path backups() const { return folder() / "backups"; }
  BackupStatus Keep(std::string_view name, const LocalDateTime& time, std::string_view bytes) {
    return KeepBackup(backups(), name, time, Bytes(bytes));
  }
};

constexpr LocalDateTime kNoon{2024, 3, 9, 12, 0, 5};

TEST_F(KeepBackupTest, NamesEachCopyByTimeAndFileAndKeepsTheNewestTwenty) {
  ASSERT_EQ(Keep("STARTUP.XML", kNoon, "first"), BackupStatus::Kept);
  // A second copy within the same second gets a number; one of another file is apart.
  ASSERT_EQ(Keep("STARTUP.XML", kNoon, "second"), BackupStatus::Kept);
  ASSERT_EQ(Keep("性格.LOG", kNoon, "chara"), BackupStatus::Kept);
  EXPECT_EQ(Entries(backups()),
            (std::vector<std::string>{"20240309-120005-2_STARTUP.XML",
                                      "20240309-120005_STARTUP.XML", "20240309-120005_性格.LOG"}));
  EXPECT_EQ(ReadText(backups() / "20240309-120005_STARTUP.XML"), "first");
  EXPECT_EQ(ReadText(backups() / "20240309-120005-2_STARTUP.XML"), "second");

  // Twenty more of STARTUP.XML push out the two oldest; the other file's copy and a file of
  // the user's own stay.
  WriteText(backups() / "notes.txt", "mine");
  for (int minute = 1; minute <= 20; ++minute) {
    LocalDateTime time = kNoon;
    time.minute = minute;
    ASSERT_EQ(Keep("STARTUP.XML", time, "copy " + std::to_string(minute)), BackupStatus::Kept);
  }
  const auto names = Entries(backups());
  const auto has = [&](std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  EXPECT_EQ(names.size(), 22u);
  EXPECT_FALSE(has("20240309-120005_STARTUP.XML") || has("20240309-120005-2_STARTUP.XML"));
  EXPECT_TRUE(has("20240309-120105_STARTUP.XML") && has("20240309-122005_STARTUP.XML"));
  EXPECT_TRUE(has("20240309-120005_性格.LOG") && has("notes.txt"));
}

TEST_F(KeepBackupTest, TheSameBytesAgainAreNotKeptTwice) {
  ASSERT_EQ(Keep("STARTUP.XML", kNoon, "held"), BackupStatus::Kept);
  LocalDateTime later = kNoon;
  later.hour = 13;
  EXPECT_EQ(Keep("STARTUP.XML", later, "held"), BackupStatus::Unchanged);
  EXPECT_EQ(Keep("STARTUP.XML", later, "changed"), BackupStatus::Kept);
  EXPECT_EQ(Entries(backups()).size(), 2u);
}

// A clock set back makes the new copy the oldest by name; it is still the one kept.
TEST_F(KeepBackupTest, AClockSetBackKeepsTheNewCopy) {
  for (int day = 1; day <= 20; ++day) {
    ASSERT_EQ(Keep("STARTUP.XML", {2024, 4, day, 8, 0, 0}, "copy " + std::to_string(day)),
              BackupStatus::Kept);
  }
  ASSERT_EQ(Keep("STARTUP.XML", {1980, 1, 1, 0, 0, 0}, "after a flat battery"), BackupStatus::Kept);
  const auto names = Entries(backups());
  EXPECT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), "19800101-000000_STARTUP.XML");
  EXPECT_EQ(names[1], "20240402-080000_STARTUP.XML");
}

TEST_F(KeepBackupTest, RefusesWhatCannotBeKept) {
  WriteText(folder() / "taken", "a file where the folder should be");
  const struct {
    const char* what;
    fs::path folder;
    std::string name;
  } cases[] = {
      {"no folder known", fs::path(), "STARTUP.XML"},
      {"folder taken by a file", folder() / "taken" / "backups", "STARTUP.XML"},
      {"a path, not a name", backups(), "ADDON/SERVO.LOG"},
      {"no name", backups(), ""},
      {"parent", backups(), ".."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeepBackup(c.folder, c.name, kNoon, Bytes("x")), BackupStatus::Failed) << c.what;
  }
  EXPECT_FALSE(fs::exists(backups()) && !Entries(backups()).empty());
}

#ifdef _WIN32

// The user's local application data, as for any Windows program; beside Zelvan.ini without it.
TEST(BackupFolder, FollowsTheLocalApplicationDataOfTheUser) {
  const struct {
    const char* local;
    fs::path config;
    fs::path expected;
  } cases[] = {
      {"C:\\Users\\u\\AppData\\Local", "C:\\Zelvan",
       "C:\\Users\\u\\AppData\\Local\\Zelvan\\backups"},
      {"C:\\Users\\ユーザー\\AppData\\Local", "C:\\Zelvan",
       PathFromUtf8("C:\\Users\\ユーザー\\AppData\\Local\\Zelvan\\backups")},
      {nullptr, "C:\\Zelvan", "C:\\Zelvan\\backups"},
      // A relative folder does not count.
      {"AppData", "C:\\Zelvan", "C:\\Zelvan\\backups"},
      {nullptr, fs::path(), fs::path()},
  };
  for (const auto& c : cases) {
    const zelvan::testing::ScopedVariable local("LOCALAPPDATA", c.local);
    EXPECT_EQ(BackupFolder(c.config), c.expected) << (c.local ? c.local : "(unset)");
  }
}

#else

TEST(BackupFolder, FollowsTheStateFolderOfTheUser) {
  const struct {
    const char* state;
    const char* home;
    fs::path expected;
  } cases[] = {
      {"/var/state", "/home/u", "/var/state/zelvan/backups"},
      {nullptr, "/home/u", "/home/u/.local/state/zelvan/backups"},
      {"", "/home/u", "/home/u/.local/state/zelvan/backups"},
      // Relative base folders do not count.
      {"state", "/home/u", "/home/u/.local/state/zelvan/backups"},
      {nullptr, nullptr, fs::path()},
  };
  for (const auto& c : cases) {
    const zelvan::testing::ScopedVariable state("XDG_STATE_HOME", c.state);
    const zelvan::testing::ScopedVariable home("HOME", c.home);
    EXPECT_EQ(BackupFolder("/opt/zelvan"), c.expected) << (c.state ? c.state : "(unset)");
  }
}

#endif

}  // namespace
}  // namespace zelvan::platform
