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
  // What the backups hold, in the order of their names.
  std::vector<std::string> Contents() const {
    std::vector<std::string> contents;
    for (const std::string& name : Entries(backups())) {
      contents.push_back(ReadText(backups() / PathFromUtf8(name)));
    }
    return contents;
  }
};

constexpr LocalDateTime kNoon{2024, 3, 9, 12, 0, 5};

LocalDateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
  return {year, month, day, hour, minute, second};
}

TEST_F(KeepBackupTest, NamesEachCopyBySequenceTimeAndFile) {
  ASSERT_EQ(Keep("STARTUP.XML", kNoon, "first"), BackupStatus::Kept);
  ASSERT_EQ(Keep("STARTUP.XML", kNoon, "second"), BackupStatus::Kept);
  ASSERT_EQ(Keep("性格.LOG", kNoon, "chara"), BackupStatus::Kept);
  EXPECT_EQ(Entries(backups()), (std::vector<std::string>{"000001_20240309-120005_STARTUP.XML",
                                                          "000002_20240309-120005_STARTUP.XML",
                                                          "000003_20240309-120005_性格.LOG"}));
  EXPECT_EQ(Contents(), (std::vector<std::string>{"first", "second", "chara"}));

  // The sequence goes on from the highest in the folder, whichever file that is; a file of the
  // user's own is left alone.
  WriteText(backups() / "000041_20240101-000000_OTHER.LOG", "other");
  WriteText(backups() / "notes.txt", "mine");
  ASSERT_EQ(Keep("STARTUP.XML", kNoon, "third"), BackupStatus::Kept);
  EXPECT_EQ(ReadText(backups() / "000042_20240309-120005_STARTUP.XML"), "third");
  EXPECT_EQ(Entries(backups()).size(), 6u);
}

TEST_F(KeepBackupTest, TheSameBytesAgainAreNotKeptTwice) {
  ASSERT_EQ(Keep("STARTUP.XML", kNoon, "held"), BackupStatus::Kept);
  LocalDateTime later = kNoon;
  later.hour = 13;
  EXPECT_EQ(Keep("STARTUP.XML", later, "held"), BackupStatus::Unchanged);
  EXPECT_EQ(Keep("STARTUP.XML", later, "changed"), BackupStatus::Kept);
  EXPECT_EQ(Entries(backups()).size(), 2u);
}

// Whatever the clock says, the twenty kept are the last twenty made.
TEST_F(KeepBackupTest, KeepsTheNewestTwentyByTheOrderTheyWereMade) {
  const auto times = [](auto&& timeOf) {
    std::vector<LocalDateTime> list;
    for (int i = 0; i < 25; ++i) list.push_back(timeOf(i));
    return list;
  };
  const struct {
    const char* what;
    std::vector<LocalDateTime> times;
  } cases[] = {
      {"a steady clock", times([](int i) { return At(2024, 3, 9, 12, i); })},
      {"a clock set back",
       times([](int i) { return i < 20 ? At(2024, 4, i + 1, 8, 0) : At(2024, 3, 1, 8, i); })},
      {"a real-time clock reset on every start",
       times([](int i) { return i < 20 ? At(2024, 4, 1, 8, i) : At(1980, 1, 1, 0, 0); })},
      {"the hour repeated when daylight saving ends",
       times([](int i) { return i < 20 ? At(2024, 10, 27, 2, 3 * i) : At(2024, 10, 27, 2, i); })},
      {"all within one second", times([](int) { return kNoon; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(backups());
    std::vector<std::string> made;
    for (const LocalDateTime& time : c.times) {
      made.push_back("copy " + std::to_string(made.size() + 1));
      ASSERT_EQ(Keep("STARTUP.XML", time, made.back()), BackupStatus::Kept);
    }
    EXPECT_EQ(Contents(), std::vector<std::string>(made.end() - 20, made.end()));
  }
}

// Backups from before the sequence go first, oldest by their time and number; the new ones,
// though stamped earlier, stay.
TEST_F(KeepBackupTest, BackupsNamedByTimeAloneAreOlderThanAnyWithASequence) {
  fs::create_directories(backups());
  for (int minute = 1; minute <= 18; ++minute) {
    WriteText(backups() / ("20990101-00" + std::to_string(10 + minute) + "00_STARTUP.XML"), "old");
  }
  WriteText(backups() / "20990101-000000-2_STARTUP.XML", "second oldest");
  WriteText(backups() / "20990101-000000_STARTUP.XML", "oldest");
  WriteText(backups() / "20990101-000000_OTHER.LOG", "another file");

  ASSERT_EQ(Keep("STARTUP.XML", At(1980, 1, 1, 0, 0), "new"), BackupStatus::Kept);
  const auto names = Entries(backups());
  const auto has = [&](std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  EXPECT_EQ(names.size(), 21u);
  EXPECT_FALSE(has("20990101-000000_STARTUP.XML"));
  EXPECT_TRUE(has("20990101-000000-2_STARTUP.XML") && has("000001_19800101-000000_STARTUP.XML"));

  ASSERT_EQ(Keep("STARTUP.XML", At(1980, 1, 1, 0, 0), "newer"), BackupStatus::Kept);
  EXPECT_FALSE(fs::exists(backups() / "20990101-000000-2_STARTUP.XML"));
  EXPECT_TRUE(fs::exists(backups() / "000001_19800101-000000_STARTUP.XML"));
  EXPECT_TRUE(fs::exists(backups() / "20990101-000000_OTHER.LOG"));
}

// A write killed before its rename leaves a temporary named after the backup it was to be.
// Every backup has a new name, so the next one clears any temporary of ours in the folder.
TEST_F(KeepBackupTest, ClearsTheTemporariesOfKilledWrites) {
  const struct {
    const char* name;
    bool ours;
  } cases[] = {
      {".000003_20240309-120005_STARTUP.XML.zelvan-tmp.aB3dE5f7", true},
      {".000007_20240309-120005_性格.LOG.zelvan-tmp.00000000", true},
      {".000009_20240309-120005_a設設~0123456789abcdef.zelvan-tmp.zZ9yY8xX", true},
      {"000003_20240309-120005_STARTUP.XML.zelvan-tmp.aB3dE5f7", false},
      {".000003_20240309-120005_STARTUP.XML.zelvan-tmp.aB3dE5f", false},
      {".000003_20240309-120005_STARTUP.XML.zelvan-tmp.aB3dE5f7~", false},
      {".zelvan-tmp.aB3dE5f7", false},
      {".hidden", false},
  };
  fs::create_directories(backups());
  for (const auto& c : cases) WriteText(backups() / PathFromUtf8(c.name), "leftover");
  fs::create_directories(backups() / ".folder.zelvan-tmp.aB3dE5f7");

  ASSERT_EQ(Keep("STARTUP.XML", kNoon, "new"), BackupStatus::Kept);
  for (const auto& c : cases) {
    EXPECT_EQ(fs::exists(backups() / PathFromUtf8(c.name)), !c.ours) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(backups() / ".folder.zelvan-tmp.aB3dE5f7"));
}

// A name too long to stand behind the sequence and time is cut short on a character's first
// byte, with a hash of the whole name; two cut alike stay apart, and each keeps its own twenty.
TEST_F(KeepBackupTest, ALongFileNameGetsAShortenedBackupName) {
  std::string repeated;
  for (int i = 0; i < 82; ++i) repeated += "設";
  const std::string cutInsideACharacter = "a" + repeated + "設";  // 250 bytes
  const std::string cutAlike = "a" + repeated + "定";
  const std::string program = repeated + ".KPX";
  ASSERT_EQ(cutInsideACharacter.size(), 250u);
  ASSERT_EQ(program.size(), 250u);

  for (int minute = 1; minute <= 21; ++minute) {
    ASSERT_EQ(
        Keep(cutInsideACharacter, At(2024, 3, 9, 12, minute), "copy " + std::to_string(minute)),
        BackupStatus::Kept);
  }
  ASSERT_EQ(Keep(cutAlike, kNoon, "cut alike"), BackupStatus::Kept);
  ASSERT_EQ(Keep(program, kNoon, "program"), BackupStatus::Kept);
  EXPECT_EQ(Keep(cutAlike, kNoon, "cut alike"), BackupStatus::Unchanged);

  const auto names = Entries(backups());
  ASSERT_EQ(names.size(), 22u);
  for (const std::string& name : names) {
    EXPECT_LE(name.size(), 255u) << name;
    EXPECT_EQ(name.find("\xEF\xBF\xBD"), std::string::npos) << "cut inside a character: " << name;
  }
  const auto contents = Contents();
  EXPECT_EQ(contents.front(), "copy 2");
  EXPECT_EQ(contents[19], "copy 21");
  // "NNNNNN_YYYYMMDD-HHMMSS_", then "a" and 59 whole characters of the name.
  EXPECT_EQ(names[19].substr(23, 178), names[20].substr(23, 178));
  EXPECT_NE(names[19].substr(23), names[20].substr(23));
  EXPECT_TRUE(names[21].ends_with(".KPX"));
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
