#include "platform/backups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/paths.h"
#include "support/environment.h"
#include "temp_folder.h"

namespace zelvan::platform {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::Entries;

BackupPlace OnCard(std::string_view name) {
  return {.road = BackupRoad::Card, .cardName = std::string(name)};
}

BackupPlace InFolder(std::string_view path) {
  return {.road = BackupRoad::Folder, .localPath = std::string(path)};
}

constexpr LocalDateTime kNoon{2024, 3, 9, 12, 0, 5};

bool IsRecordName(std::string_view name) { return name.ends_with(kBackupRecordSuffix); }

class KeepBackupTest : public testing::TempFolderTest {
 protected:
  fs::path backups() const { return folder() / "backups"; }
  BackupStatus Keep(std::string_view name, const LocalDateTime& time, std::string_view bytes) {
    return KeepBackup(backups(), OnCard(name), {}, time, Bytes(bytes));
  }
  BackupStatus KeepFrom(const BackupPlace& place, std::string_view bytes,
                        const BackupContent& content = {}) {
    return KeepBackup(backups(), place, content, kNoon, Bytes(bytes));
  }
  // The names in the folder but the records, sorted.
  std::vector<std::string> BackupNames() const {
    std::vector<std::string> names = Entries(backups());
    std::erase_if(names, IsRecordName);
    return names;
  }
  std::vector<std::string> RecordNames() const {
    std::vector<std::string> names = Entries(backups());
    std::erase_if(names, [](const std::string& name) { return !IsRecordName(name); });
    return names;
  }
  // What the backups hold, in the order of their names.
  std::vector<std::string> Contents() const {
    std::vector<std::string> contents;
    for (const std::string& name : BackupNames()) {
      contents.push_back(ReadText(backups() / PathFromUtf8(name)));
    }
    return contents;
  }
};

LocalDateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
  return {year, month, day, hour, minute, second};
}

TEST_F(KeepBackupTest, NamesEachCopyBySequenceTimeAndFile) {
  ASSERT_EQ(Keep("STARTUP.XML", kNoon, "first"), BackupStatus::Kept);
  ASSERT_EQ(Keep("STARTUP.XML", kNoon, "second"), BackupStatus::Kept);
  ASSERT_EQ(Keep("性格.LOG", kNoon, "chara"), BackupStatus::Kept);
  EXPECT_EQ(BackupNames(), (std::vector<std::string>{"000001_20240309-120005_STARTUP.XML",
                                                     "000002_20240309-120005_STARTUP.XML",
                                                     "000003_20240309-120005_性格.LOG"}));
  EXPECT_EQ(Contents(), (std::vector<std::string>{"first", "second", "chara"}));

  // The sequence goes on from the highest in the folder, whichever file that is; a file of the
  // user's own is left alone.
  WriteText(backups() / "000041_20240101-000000_OTHER.LOG", "other");
  WriteText(backups() / "notes.txt", "mine");
  ASSERT_EQ(Keep("STARTUP.XML", kNoon, "third"), BackupStatus::Kept);
  EXPECT_EQ(ReadText(backups() / "000042_20240309-120005_STARTUP.XML"), "third");
  EXPECT_EQ(BackupNames().size(), 6u);
}

TEST_F(KeepBackupTest, TheSameBytesAgainAreNotKeptTwice) {
  ASSERT_EQ(Keep("STARTUP.XML", kNoon, "held"), BackupStatus::Kept);
  LocalDateTime later = kNoon;
  later.hour = 13;
  EXPECT_EQ(Keep("STARTUP.XML", later, "held"), BackupStatus::Unchanged);
  EXPECT_EQ(Keep("STARTUP.XML", later, "changed"), BackupStatus::Kept);
  EXPECT_EQ(BackupNames().size(), 2u);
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
    // Each backup that went took its record along.
    std::vector<std::string> recorded = BackupNames();
    for (std::string& name : recorded) name += kBackupRecordSuffix;
    EXPECT_EQ(RecordNames(), recorded);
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
  const auto names = BackupNames();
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

  const auto names = BackupNames();
  ASSERT_EQ(names.size(), 22u);
  for (const std::string& name : names) {
    // The record's temporary, named while it is written, is the longest name of all.
    const std::size_t temporary = std::string_view(".").size() + name.size() +
                                  kBackupRecordSuffix.size() +
                                  std::string_view(".zelvan-tmp.12345678").size();
    EXPECT_LE(temporary, 255u) << "the temporary of the record of " << name;
    EXPECT_EQ(name.find("\xEF\xBF\xBD"), std::string::npos) << "cut inside a character: " << name;
  }
  const auto contents = Contents();
  EXPECT_EQ(contents.front(), "copy 2");
  EXPECT_EQ(contents[19], "copy 21");
  // "NNNNNN_YYYYMMDD-HHMMSS_", then "a" and 49 whole characters of the name.
  EXPECT_EQ(names[19].substr(23, 148), names[20].substr(23, 148));
  EXPECT_NE(names[19].substr(23), names[20].substr(23));
  EXPECT_TRUE(names[21].ends_with(".KPX"));
}

TEST_F(KeepBackupTest, RefusesWhatCannotBeKept) {
  WriteText(folder() / "taken", "a file where the folder should be");
  const struct {
    const char* what;
    fs::path folder;
    BackupPlace place;
  } cases[] = {
      {"no folder known", fs::path(), OnCard("STARTUP.XML")},
      {"folder taken by a file", folder() / "taken" / "backups", OnCard("STARTUP.XML")},
      {"a path, not a name", backups(), OnCard("ADDON/SERVO.LOG")},
      {"no name", backups(), OnCard("")},
      {"parent", backups(), OnCard("..")},
      {"a folder, not a file", backups(), InFolder("/robot/")},
      {"no path", backups(), InFolder("")},
      // Its backup would pass for a record.
      {"a name ending as a record's", backups(), OnCard("STARTUP.XML.Zelvan-Origin")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeepBackup(c.folder, c.place, {}, kNoon, Bytes("x")), BackupStatus::Failed) << c.what;
  }
  EXPECT_FALSE(fs::exists(backups()) && !Entries(backups()).empty());
}

// Each backup has its record beside it, naming where the bytes came from.
TEST_F(KeepBackupTest, KeepsARecordOfWhereEachBackupCameFrom) {
  const BackupPlace program{
      .road = BackupRoad::Card, .cardFolder = "ソラン/base", .cardName = "ソランmain0716.KPX"};
  ASSERT_EQ(KeepFrom(program, "program", {BackupKind::MainProgram, 5}), BackupStatus::Kept);
  ASSERT_EQ(KeepFrom(InFolder("/robot/性格.LOG"), "chara", {BackupKind::CharacterRecord}),
            BackupStatus::Kept);

  EXPECT_EQ(ReadText(backups() / PathFromUtf8("000001_20240309-120005_ソランmain0716.KPX" +
                                              std::string(kBackupRecordSuffix))),
            "zelvan-backup-origin 1\nroad=card\ncard-folder=ソラン/base\n"
            "card-name=ソランmain0716.KPX\nkind=main-program\nedition=5\n"
            "time=2024-03-09 12:00:05\nsize=7\n");
  const auto list = ListBackups(backups());
  ASSERT_EQ(list.size(), 2u);
  ASSERT_TRUE(list[0].origin);
  EXPECT_EQ(*list[0].origin,
            (BackupOrigin{InFolder("/robot/性格.LOG"), {BackupKind::CharacterRecord}, kNoon, 5}));
}

// STARTUP.XML on the card and STARTUP.XML in a folder are different files: the same bytes
// from another place are a backup of their own. Only the newest backup from the same place
// counts, and a backup whose place is unknown is no place's.
TEST_F(KeepBackupTest, OnlyTheNewestBackupFromTheSamePlaceMakesACopyUnchanged) {
  const BackupPlace card = OnCard("STARTUP.XML");
  const BackupPlace folderFile = InFolder("/robot/STARTUP.XML");
  const BackupPlace otherFolder = InFolder("/spare/STARTUP.XML");
  const BackupPlace cardFolder{
      .road = BackupRoad::Card, .cardFolder = "ADDON", .cardName = "STARTUP.XML"};
  const struct {
    const char* what;
    std::vector<std::pair<BackupPlace, std::string>> before;
    BackupPlace place;
    std::string bytes;
    BackupStatus expected;
  } cases[] = {
      {"the same bytes from the same place", {{card, "a"}}, card, "a", BackupStatus::Unchanged},
      {"the same bytes from a folder", {{card, "a"}}, folderFile, "a", BackupStatus::Kept},
      {"the same bytes from another folder",
       {{folderFile, "a"}},
       otherFolder,
       "a",
       BackupStatus::Kept},
      {"the same bytes from another card folder",
       {{card, "a"}},
       cardFolder,
       "a",
       BackupStatus::Kept},
      {"another place's newer backup in between",
       {{card, "a"}, {folderFile, "b"}},
       card,
       "a",
       BackupStatus::Unchanged},
      {"an older backup of the place holds them",
       {{card, "a"}, {card, "b"}},
       card,
       "a",
       BackupStatus::Kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(backups());
    for (const auto& [place, bytes] : c.before)
      ASSERT_EQ(KeepFrom(place, bytes), BackupStatus::Kept);
    EXPECT_EQ(KeepFrom(c.place, c.bytes), c.expected);
  }

  // A backup from before records holds the bytes, but of no known place.
  fs::remove_all(backups());
  fs::create_directories(backups());
  WriteText(backups() / "000001_20240309-120005_STARTUP.XML", "a");
  EXPECT_EQ(KeepFrom(card, "a"), BackupStatus::Kept);
}

// Records are swept like temporaries once their backup is gone, and only ours: a record of a
// backup still there, a file of the user's with the same ending and a folder stay.
TEST_F(KeepBackupTest, SweepsRecordsWhoseBackupIsGone) {
  const std::string suffix(kBackupRecordSuffix);
  const struct {
    const char* name;
    bool swept;
  } cases[] = {
      {"000003_20240309-120005_STARTUP.XML", false},
      {"000003_20240309-120005_STARTUP.XML.zelvan-origin", false},
      {"000002_20240309-120005_STARTUP.XML.zelvan-origin", true},
      {"20240309-120005_性格.LOG.zelvan-origin", true},
      {"20240309-120005-2_性格.LOG.ZELVAN-ORIGIN", true},
      {"notes.zelvan-origin", false},
  };
  fs::create_directories(backups());
  for (const auto& c : cases) WriteText(backups() / PathFromUtf8(c.name), "left");
  fs::create_directories(backups() / ("000001_20240309-120005_A.XML" + suffix));

  ASSERT_EQ(Keep("OTHER.LOG", kNoon, "new"), BackupStatus::Kept);
  for (const auto& c : cases) {
    EXPECT_EQ(fs::exists(backups() / PathFromUtf8(c.name)), !c.swept) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(backups() / ("000001_20240309-120005_A.XML" + suffix)));
}

// The history's list: newest first by the sequence, then those named before it by their time;
// each with what its name and record tell, and an origin only where the record fits it.
TEST_F(KeepBackupTest, ListsEveryBackupNewestFirstWithItsOrigin) {
  ASSERT_EQ(KeepFrom(OnCard("STARTUP.XML"), "card"), BackupStatus::Kept);
  ASSERT_EQ(KeepFrom(InFolder("/robot/STARTUP.XML"), "folder"), BackupStatus::Kept);
  ASSERT_EQ(KeepFrom(OnCard("性格.LOG"), "chara", {BackupKind::CharacterRecord}),
            BackupStatus::Kept);
  ASSERT_EQ(KeepFrom(InFolder("/robot/main.KPX"), "program", {BackupKind::MainProgram, 3}),
            BackupStatus::Kept);
  const std::string suffix(kBackupRecordSuffix);
  const fs::path folderRecord = backups() / ("000002_20240309-120005_STARTUP.XML" + suffix);
  const fs::path charaRecord = backups() / PathFromUtf8("000003_20240309-120005_性格.LOG" + suffix);
  const fs::path programRecord = backups() / ("000004_20240309-120005_main.KPX" + suffix);
  // A record broken, one moved beside another file's backup, one of another size.
  WriteText(folderRecord, ReadText(folderRecord).substr(0, 40));
  fs::rename(programRecord, charaRecord);
  WriteText(backups() / "000001_20240309-120005_STARTUP.XML", "card, changed since");

  WriteText(backups() / "20230101-080000_STARTUP.XML", "oldest");
  WriteText(backups() / "20230101-080000-2_STARTUP.XML", "second oldest");
  WriteText(backups() / "20230102-080000_main.KPX", "older program");
  WriteText(backups() / "notes.txt", "mine");
  WriteText(backups() / ".000005_20240309-120005_STARTUP.XML.zelvan-tmp.aB3dE5f7", "torn");
  fs::create_directories(backups() / "000006_20240309-120005_FOLDER.XML");
#ifndef _WIN32
  fs::create_symlink(backups() / "notes.txt", backups() / "000007_20240309-120005_LINK.XML");
#endif

  const struct {
    const char* name;
    std::uint64_t sequence;
    std::string fileName;
    LocalDateTime time;
    std::uint64_t size;
    bool origin;
  } expected[] = {
      {"000004_20240309-120005_main.KPX", 4, "main.KPX", kNoon, 7, false},
      {"000003_20240309-120005_性格.LOG", 3, "性格.LOG", kNoon, 5, false},
      {"000002_20240309-120005_STARTUP.XML", 2, "STARTUP.XML", kNoon, 6, false},
      {"000001_20240309-120005_STARTUP.XML", 1, "STARTUP.XML", kNoon, 19, false},
      {"20230102-080000_main.KPX", 0, "main.KPX", At(2023, 1, 2, 8, 0), 13, false},
      {"20230101-080000-2_STARTUP.XML", 0, "STARTUP.XML", At(2023, 1, 1, 8, 0), 13, false},
      {"20230101-080000_STARTUP.XML", 0, "STARTUP.XML", At(2023, 1, 1, 8, 0), 6, false},
  };
  const std::vector<BackupEntry> list = ListBackups(backups());
  ASSERT_EQ(list.size(), std::size(expected));
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(list[i].path, backups() / PathFromUtf8(expected[i].name));
    EXPECT_EQ(list[i].sequence, expected[i].sequence);
    EXPECT_EQ(list[i].fileName, expected[i].fileName);
    EXPECT_EQ(list[i].time, expected[i].time);
    EXPECT_EQ(list[i].size, expected[i].size);
    EXPECT_EQ(list[i].origin.has_value(), expected[i].origin);
  }

  // Listing changes nothing: the temporary and the records are still there.
  EXPECT_TRUE(fs::exists(backups() / ".000005_20240309-120005_STARTUP.XML.zelvan-tmp.aB3dE5f7"));
  EXPECT_TRUE(fs::exists(charaRecord));
  EXPECT_TRUE(ListBackups(folder() / "none").empty());
}

// A long name stands cut in the backup's name; the record still has it whole.
TEST_F(KeepBackupTest, ListsALongNameWholeFromItsRecord) {
  std::string longName;
  for (int i = 0; i < 80; ++i) longName += "設";
  longName += ".KPX";
  ASSERT_EQ(KeepFrom(OnCard(longName), "program", {BackupKind::MainProgram, 1}),
            BackupStatus::Kept);
  const auto list = ListBackups(backups());
  ASSERT_EQ(list.size(), 1u);
  ASSERT_TRUE(list[0].origin);
  EXPECT_EQ(list[0].fileName, longName);
  EXPECT_NE(PathFromUtf8(longName), list[0].path.filename());
}

TEST_F(KeepBackupTest, ReadsABackupOnlyAsItWasMade) {
  ASSERT_EQ(KeepFrom(OnCard("STARTUP.XML"), "held"), BackupStatus::Kept);
  const BackupEntry entry = ListBackups(backups()).at(0);
  ASSERT_TRUE(entry.origin);
  BackupEntry gone = entry;
  gone.path = backups() / "000009_20240309-120005_STARTUP.XML";
  BackupEntry folderEntry = entry;
  folderEntry.path = backups();
  const BackupBytes read = ReadBackup(entry);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.bytes, Bytes("held"));
  EXPECT_EQ(ReadBackup(gone).status, BackupReadStatus::NotFound);
  EXPECT_EQ(ReadBackup(folderEntry).status, BackupReadStatus::Failed);

  // Changed after the listing: its record's size no longer fits.
  WriteText(entry.path, "held, and then some");
  EXPECT_EQ(ReadBackup(entry).status, BackupReadStatus::Altered);
  // A file larger than any robot file is not read whole into memory.
  fs::resize_file(entry.path, kLargestBackup + 1);
  EXPECT_EQ(ReadBackup(entry).status, BackupReadStatus::TooLarge);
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
