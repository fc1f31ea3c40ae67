// Keeping what a write overwrites: each robot file's write, on the folder road and on the card
// (a fake card on 127.0.0.1), leaves the bytes it replaced in the backup folder, and a backup
// folder that cannot be written does not stop the write.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backups.h"
#include "platform/paths.h"
#include "support/card_session.h"
#include "support/editor_session.h"
#include "support/main_program.h"
#include "support/robot_road.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

namespace fs = std::filesystem;
using namespace testing::drive;
using testing::DriveOutput;
using testing::EditorSession;

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The backups in the folder by the file name they were taken of, oldest first. A name is
// "NNNNNN_YYYYMMDD-HHMMSS_NAME", the first number counting the backups made in the folder.
std::map<std::string, std::vector<std::string>> Backups(const fs::path& folder) {
  constexpr std::size_t kPrefix = 23;  // "NNNNNN_YYYYMMDD-HHMMSS_"
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> found;
  if (fs::is_directory(folder)) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = platform::Utf8OfPath(entry.path().filename());
      if (name.ends_with(platform::kBackupRecordSuffix)) continue;
      const bool named =
          name.size() > kPrefix && name[6] == '_' && name[15] == '-' && name[kPrefix - 1] == '_';
      EXPECT_TRUE(named) << "named by sequence, time, then file: " << name;
      if (!named) continue;
      found[name.substr(kPrefix)].emplace_back(name.substr(0, 6), testing::ReadText(entry.path()));
    }
  }
  std::map<std::string, std::vector<std::string>> byName;
  for (auto& [name, backups] : found) {
    std::sort(backups.begin(), backups.end());
    for (const auto& backup : backups) byName[name].push_back(backup.second);
  }
  return byName;
}

using testing::kCharaCarefree;
using testing::kCharaNormal;
using testing::kProgramOnCard;

// The files a road starts with, and what writing them changes.
struct Case {
  const char* what;
  bool card;
  std::string script;
  std::string file;                 // the robot file written
  std::string written;              // what it holds after the script
  std::vector<std::string> kept;    // the backups of it, oldest first
  int message;                      // the write's report of success
  platform::BackupContent content;  // what the backups' records say the file holds
};

std::vector<std::uint8_t> StartupWith(int origin2) {
  testing::StartupXml recipe;
  recipe.values[0][0] = origin2;
  return testing::MakeStartupXml(recipe);
}

std::vector<Case> Cases() {
  const std::string original = Text(testing::MakeStartupXml());
  const std::string first = Text(StartupWith(40));
  const std::string second = Text(StartupWith(41));
  const std::string program = Text(testing::MakeMainProgram());
  const std::string torqueOff = Text(testing::MakeMainProgram({.torque = '0'}));
  const std::string charaWrite =
      Click(main_window::kCharaSettings) + Click(chara::kCarefree) + Click(chara::kWrite);
  const std::string programWrite = Click(main_window::kMainProgram) +
                                   Click(program_window::kTorqueOff) +
                                   Click(program_window::kWrite);
  return {
      {"STARTUP.XML in a folder",
       false,
       Type(main_window::ServoBox(2), "40") + Click(main_window::kWriteStartup),
       "STARTUP.XML",
       first,
       {original},
       message::kStartupWritten,
       {platform::BackupKind::StartupSettings}},
      // On the card, each write keeps the card's copy: as downloaded, then as last uploaded.
      {"STARTUP.XML on the card, twice",
       true,
       Type(main_window::ServoBox(2), "40") + Click(main_window::kWriteStartup) +
           Type(main_window::ServoBox(2), "41") + Click(main_window::kWriteStartup),
       "STARTUP.XML",
       second,
       {original, first},
       message::kStartupWritten,
       {platform::BackupKind::StartupSettings}},
      {"character record in a folder",
       false,
       charaWrite,
       "性格.LOG",
       kCharaCarefree,
       {kCharaNormal},
       message::kCharaWritten,
       {platform::BackupKind::CharacterRecord}},
      {"character record on the card",
       true,
       charaWrite,
       "性格.LOG",
       kCharaCarefree,
       {kCharaNormal},
       message::kCharaWritten,
       {platform::BackupKind::CharacterRecord}},
      // The options window loads the program as it opens; torque off, then its write.
      {"main program in a folder",
       false,
       programWrite,
       "main.KPX",
       torqueOff,
       {program},
       message::kProgramWritten,
       {platform::BackupKind::MainProgram, 1}},
      {"main program on the card",
       true,
       programWrite,
       std::string(kProgramOnCard),
       torqueOff,
       {program},
       message::kProgramWritten,
       {platform::BackupKind::MainProgram, 1}},
      // A write that changes nothing replaces nothing, and keeps nothing.
      {"unchanged STARTUP.XML in a folder",
       false,
       Click(main_window::kWriteStartup),
       "STARTUP.XML",
       original,
       {},
       message::kStartupWritten,
       {platform::BackupKind::StartupSettings}},
      {"unchanged STARTUP.XML on the card",
       true,
       Click(main_window::kWriteStartup),
       "STARTUP.XML",
       original,
       {},
       message::kStartupWritten,
       {platform::BackupKind::StartupSettings}},
  };
}

using Road = testing::RobotRoad;

TEST(Backups, AWriteKeepsTheBytesItReplaces) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    Road road(c.card);
    const DriveOutput run = road.session().Run(c.script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has(Message(c.message))) << run.out;

    EXPECT_EQ(road.Stored(c.file), c.written);
    const auto backups = Backups(road.session().backups());
    const auto kept = backups.find(c.file);
    EXPECT_EQ(kept == backups.end() ? std::vector<std::string>{} : kept->second, c.kept);
    EXPECT_EQ(backups.size(), c.kept.empty() ? 0u : 1u) << "only the file written is kept";
  }
}

// Each backup's record names the place the write went to, on either road, and what the file
// holds, so the history can tell the card's STARTUP.XML from a folder's and put either back.
TEST(Backups, TheRecordNamesThePlaceAndKindOfTheFileWritten) {
  for (const Case& c : Cases()) {
    if (c.kept.empty()) continue;
    SCOPED_TRACE(c.what);
    Road road(c.card);
    const DriveOutput run = road.session().Run(c.script);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::vector<platform::BackupEntry> list = platform::ListBackups(road.session().backups());
    ASSERT_FALSE(list.empty());
    const platform::BackupEntry& newest = list.front();
    ASSERT_TRUE(newest.origin);
    const platform::BackupPlace place =
        c.card ? platform::BackupPlace{.road = platform::BackupRoad::Card, .cardName = c.file}
               : platform::BackupPlace{.road = platform::BackupRoad::Folder,
                                       .localPath = road.session().PathText(c.file)};
    EXPECT_EQ(newest.origin->place, place);
    EXPECT_EQ(newest.origin->content, c.content);
    EXPECT_EQ(newest.origin->time, newest.time);
    EXPECT_EQ(newest.origin->size, c.kept.back().size());
    EXPECT_EQ(newest.fileName, c.file);
    const platform::BackupBytes bytes = platform::ReadBackup(newest);
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(Text(bytes.bytes), c.kept.back());
  }
}

// The backup folder's place is taken by a file: nothing can be kept, and every write still
// goes through and says so.
TEST(Backups, AFolderThatCannotBeWrittenDoesNotStopTheWrite) {
  for (const Case& c : Cases()) {
    if (c.kept.empty()) continue;
    SCOPED_TRACE(c.what);
    Road road(c.card);
    const fs::path blocked = road.session().backups().parent_path();
    fs::create_directories(blocked.parent_path());
    testing::WriteText(blocked, "not a folder");

    const DriveOutput run = road.session().Run(c.script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has(Message(c.message))) << run.out;
    EXPECT_EQ(road.Stored(c.file), c.written);
    EXPECT_EQ(testing::ReadText(blocked), "not a folder");
  }
}

// Backups stamped ahead of the clock (one since set back, a real-time clock reset, the hour
// repeated when daylight saving ends) do not push out those made now: after two writes the
// original file and the first write both still have theirs.
TEST(Backups, BackupsStampedAheadOfTheClockDoNotPushOutNewOnes) {
  Road road(false);
  const fs::path folder = road.session().backups();
  fs::create_directories(folder);
  for (int second = 10; second < 30; ++second) {
    testing::WriteText(folder / ("20990101-0000" + std::to_string(second) + "_STARTUP.XML"),
                       "ahead");
  }
  const DriveOutput run =
      road.session().Run(Type(main_window::ServoBox(2), "40") + Click(main_window::kWriteStartup) +
                         Type(main_window::ServoBox(2), "41") + Click(main_window::kWriteStartup));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(road.Stored("STARTUP.XML"), Text(StartupWith(41)));

  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().ends_with("_STARTUP.XML")) {
      kept.push_back(testing::ReadText(entry.path()));
    }
  }
  EXPECT_EQ(kept.size(), 20u);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), Text(testing::MakeStartupXml())), 1);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), Text(StartupWith(40))), 1);
}

}  // namespace
}  // namespace zelvan
