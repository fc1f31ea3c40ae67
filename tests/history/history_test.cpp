// The backup history window through the headless driver, on the folder road and on a fake card
// on 127.0.0.1: what it lists, what it compares, and 元に戻す.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backups.h"
#include "platform/paths.h"
#include "support/robot_road.h"

namespace zelvan {
namespace {

namespace fs = std::filesystem;
using namespace testing::drive;
using testing::DriveOutput;
using testing::RobotRoad;

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string OpenHistory() { return "menu " + std::to_string(main_window::kHistoryCommand) + "\n"; }

// Puts the chosen row's backup back, the question answered yes.
std::string RestoreRow(int row) {
  return Pick(history::kBackups, row) + "answer yes\n" + Click(history::kRestore);
}

// The rows `show` printed for a table, the last time it was shown.
std::vector<std::string> Rows(const DriveOutput& output, int id) {
  const std::string header = Control(id);
  const auto at = output.out.rfind(header);
  std::vector<std::string> rows;
  if (at == std::string::npos) return rows;
  std::size_t line = output.out.find('\n', at) + 1;
  const std::string prefix = "row " + std::to_string(dialog::kHistory) + " " + std::to_string(id);
  while (output.out.compare(line, prefix.size(), prefix) == 0) {
    const auto end = output.out.find('\n', line);
    rows.push_back(output.out.substr(line, end - line));
    line = end + 1;
  }
  return rows;
}

std::vector<std::uint8_t> StartupWith(int origin2) {
  testing::StartupXml recipe;
  recipe.values[0][0] = origin2;
  return testing::MakeStartupXml(recipe);
}

// A write of each robot file, and what it holds before and after.
struct Kind {
  const char* what;
  std::string write;     // the script that writes it, ending in the main window
  std::string cardName;  // its name on the card
  std::string original;  // what the road starts with
  std::string written;   // what the write leaves
  int writtenMessage;    // the write's report, which a restore shows too
};

std::vector<Kind> Kinds() {
  return {
      {"STARTUP.XML", Type(main_window::ServoBox(2), "40") + Click(main_window::kWriteStartup),
       "STARTUP.XML", Text(testing::MakeStartupXml()), Text(StartupWith(40)),
       message::kStartupWritten},
      {"character record",
       Click(main_window::kCharaSettings) + Click(chara::kCarefree) + Click(chara::kWrite) +
           "close\n",
       "性格.LOG", testing::kCharaNormal, testing::kCharaCarefree, message::kCharaWritten},
      {"main program",
       Click(main_window::kMainProgram) + Click(program_window::kTorqueOff) +
           Click(program_window::kWrite) + "close\n",
       std::string(testing::kProgramOnCard), Text(testing::MakeMainProgram()),
       Text(testing::MakeMainProgram({.torque = '0'})), message::kProgramWritten},
  };
}

// A write, then a restore of its backup, gives the old bytes back; the restore keeps a backup
// of its own, and putting that back gives the newer bytes again.
TEST(History, ARestoreGivesTheOldBytesBackAndCanItselfBeUndone) {
  for (const bool card : {false, true}) {
    for (const Kind& kind : Kinds()) {
      SCOPED_TRACE(std::string(card ? "card: " : "folder: ") + kind.what);
      RobotRoad road(card);
      const std::string file = road.NameOf(kind.cardName);
      const DriveOutput written = road.session().Run(kind.write);
      ASSERT_EQ(written.status, 0) << written.err;
      ASSERT_EQ(road.Stored(file), kind.written);

      const DriveOutput restored =
          road.session().Run(OpenHistory() + RestoreRow(0) + Show(history::kBackups) + "close\n");
      ASSERT_EQ(restored.status, 0) << restored.err;
      EXPECT_TRUE(restored.Has(Message(message::kRestoreQuestion))) << restored.out;
      EXPECT_TRUE(restored.Has(Message(kind.writtenMessage))) << restored.out;
      EXPECT_EQ(road.Stored(file), kind.original);
      const auto rows = Rows(restored, history::kBackups);
      ASSERT_EQ(rows.size(), 2u) << restored.out;
      EXPECT_NE(rows[0].find(file), std::string::npos) << rows[0];

      // The newest backup is what the restore replaced: the written bytes.
      const DriveOutput undone = road.session().Run(OpenHistory() + RestoreRow(0) + "close\n");
      ASSERT_EQ(undone.status, 0) << undone.err;
      EXPECT_EQ(road.Stored(file), kind.written);
      EXPECT_EQ(platform::ListBackups(road.session().backups()).size(), 3u);
    }
  }
}

// The restored STARTUP.XML is the one the main window holds: it is read again and shown.
TEST(History, RestoringTheHeldStartupFileShowsItInTheMainWindow) {
  for (const bool card : {false, true}) {
    SCOPED_TRACE(card ? "card" : "folder");
    RobotRoad road(card);
    const DriveOutput run = road.session().Run(
        Type(main_window::ServoBox(2), "40") + Click(main_window::kWriteStartup) + OpenHistory() +
        RestoreRow(0) + "close\n" + Show(main_window::ServoBox(2)) + "doc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing::ShownText(run, main_window::ServoBox(2)), "35");
    EXPECT_TRUE(run.Has("doc modified=0")) << run.out;
  }
}

// The value table of a STARTUP.XML backup: every servo of the chosen set, the backup's value
// beside the file's now, the differing rows marked.
TEST(History, TheComparisonMarksWhatTheWriteChanged) {
  for (const bool card : {false, true}) {
    SCOPED_TRACE(card ? "card" : "folder");
    RobotRoad road(card);
    const DriveOutput run = road.session().Run(
        Type(main_window::ServoBox(2), "40") + Click(main_window::kWriteStartup) + OpenHistory() +
        Pick(history::kBackups, 0) + Show(history::kComparison) + Click(history::kValueSetLower) +
        Show(history::kComparison) + "close\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string origin = run.out.substr(0, run.out.rfind(Control(history::kComparison)));
    const std::string row = "row 135 1301 ";
    EXPECT_NE(origin.find(row + "0 \"ID2(股横回転)\" \"35\" \"40\" marked=1"), std::string::npos)
        << run.out;
    EXPECT_NE(origin.find(row + "1 \"ID3(股縦回転)\" \"130\" \"130\" marked=0"), std::string::npos);
    EXPECT_NE(origin.find(row + "20 \"アッテネーター(音声)\" \"3\" \"3\" marked=0"),
              std::string::npos);
    const auto lower = Rows(run, history::kComparison);
    ASSERT_EQ(lower.size(), 21u);
    EXPECT_EQ(lower[0], row + "0 \"ID2(股横回転)\" \"-1000\" \"-1000\" marked=0");
  }
}

// A backup that does not decode is listed, marked and labelled, and cannot be put back; other
// files in the folder, also one named like a backup of a file the editor never writes, are not
// listed; none of them upsets the window.
TEST(History, UnreadableBackupsAreMarkedAndForeignFilesLeftOut) {
  RobotRoad road(false);
  ASSERT_EQ(road.session()
                .Run(Type(main_window::ServoBox(2), "40") + Click(main_window::kWriteStartup))
                .status,
            0);
  const fs::path folder = road.session().backups();
  const std::vector<platform::BackupEntry> kept = platform::ListBackups(folder);
  ASSERT_EQ(kept.size(), 1u);
  // The backup's bytes spoilt in place (the record's size kept), and a foreign file beside it.
  std::string spoilt(kept[0].size, 'x');
  testing::WriteText(kept[0].path, spoilt);
  testing::WriteText(folder / "notes.txt", "mine");
  testing::WriteText(folder / "000009_20240101-120000_picture.png", "not a robot file");

  const DriveOutput run =
      road.session().Run(OpenHistory() + Show(history::kBackups) + Pick(history::kBackups, 0) +
                         Show(history::kRestore) + Show(history::kNote) + "close\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = Rows(run, history::kBackups);
  ASSERT_EQ(rows.size(), 1u) << run.out;
  EXPECT_NE(rows[0].find("STARTUP.XML（読めません）\" \"フォルダー\""), std::string::npos)
      << rows[0];
  EXPECT_NE(rows[0].find("marked=1"), std::string::npos);
  EXPECT_EQ(run.out.find("notes.txt"), std::string::npos);
  EXPECT_EQ(run.out.find("picture.png"), std::string::npos);
  EXPECT_NE(testing::ShownLine(run, history::kRestore).find("enabled=0"), std::string::npos);
  EXPECT_EQ(testing::ShownText(run, history::kNote),
            "このバックアップは読めないため、戻せません。");
}

// A backup made before records has no place to go back to: it is compared with the
// STARTUP.XML the editor holds, and 元に戻す stays off.
TEST(History, ABackupWithoutRecordIsComparedButCannotBePutBack) {
  RobotRoad road(false);
  const fs::path folder = road.session().backups();
  fs::create_directories(folder);
  testing::WriteText(folder / "20240101-120000_STARTUP.XML", Text(StartupWith(20)));

  const DriveOutput run =
      road.session().Run(OpenHistory() + Show(history::kBackups) + Pick(history::kBackups, 0) +
                         Show(history::kComparison) + Show(history::kRestore) +
                         Show(history::kNote) + Click(history::kRestore) + "close\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = Rows(run, history::kBackups);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], "row 135 1300 0 \"2024-01-01 12:00:00\" \"STARTUP.XML\" \"不明\" \"" +
                         std::to_string(StartupWith(20).size()) + " バイト\" marked=0");
  EXPECT_NE(run.out.find("row 135 1301 0 \"ID2(股横回転)\" \"20\" \"35\" marked=1"),
            std::string::npos)
      << run.out;
  EXPECT_NE(testing::ShownLine(run, history::kRestore).find("enabled=0"), std::string::npos);
  EXPECT_NE(testing::ShownText(run, history::kNote).find("戻せません"), std::string::npos);
  EXPECT_TRUE(run.Has(Ignored("click 1305"))) << run.out;
  EXPECT_EQ(road.Stored("STARTUP.XML"), Text(testing::MakeStartupXml()));
}

// A card that cannot be reached: the comparison shows the backup alone, and a restore fails
// with the road's messages and changes nothing, on the card or in the history.
TEST(History, ARestoreToAnUnreachableCardChangesNothing) {
  RobotRoad road(true);
  ASSERT_EQ(road.session()
                .Run(Type(main_window::ServoBox(2), "40") + Click(main_window::kWriteStartup))
                .status,
            0);
  const auto before = platform::ListBackups(road.session().backups());
  road.session().SetCardHost("127.0.0.1:9");

  const DriveOutput run =
      road.session().Run(OpenHistory() + RestoreRow(0) + Show(history::kNote) + "close\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Message(message::kCardFailed))) << run.out;
  EXPECT_TRUE(run.Has(Message(message::kStartupWriteFailed))) << run.out;
  EXPECT_FALSE(run.Has(Message(message::kStartupWritten))) << run.out;
  EXPECT_EQ(road.Stored("STARTUP.XML"), Text(StartupWith(40)));
  EXPECT_EQ(platform::ListBackups(road.session().backups()).size(), before.size());
  EXPECT_EQ(testing::ShownText(run, history::kNote),
            "今のファイルを読めないため、バックアップの値だけを表示しています。");
}

// A folder that is gone: the restore reports the road's write failure and makes nothing.
TEST(History, ARestoreToAFolderThatIsGoneChangesNothing) {
  RobotRoad road(false);
  const DriveOutput written =
      road.session().Run(Click(main_window::kCharaSettings) + Click(chara::kCarefree) +
                         Click(chara::kWrite) + "close\n");
  ASSERT_EQ(written.status, 0) << written.err;
  fs::remove(road.session().file("性格.LOG"));
  const fs::path moved = road.session().file("gone");
  fs::create_directories(moved);

  // The backup's place now lies in a folder that does not exist.
  const auto kept = platform::ListBackups(road.session().backups());
  ASSERT_EQ(kept.size(), 1u);
  const fs::path record = fs::path(kept[0].path).concat(platform::kBackupRecordSuffix);
  std::string text = testing::ReadText(record);
  const std::string place = road.session().PathText("性格.LOG");
  const std::string elsewhere = road.session().PathText("gone/away/性格.LOG");
  text.replace(text.find(place), place.size(), elsewhere);
  testing::WriteText(record, text);

  const DriveOutput run = road.session().Run(OpenHistory() + RestoreRow(0) + "close\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Message(message::kCharaWriteFailed))) << run.out;
  EXPECT_FALSE(fs::exists(moved / "away"));
}

// Values changed in the main window are asked about first, as at a value-set switch; given
// up, they make way for the file as it is after the restore.
TEST(History, UnsavedValuesAreAskedAboutBeforeTheRestore) {
  RobotRoad road(false);
  const DriveOutput run = road.session().Run(
      Type(main_window::ServoBox(2), "40") + Click(main_window::kWriteStartup) +
      Type(main_window::ServoBox(3), "140") + OpenHistory() + Pick(history::kBackups, 0) +
      "answer no\nanswer yes\n" + Click(history::kRestore) + "close\n" +
      Show(main_window::ServoBox(2)) + Show(main_window::ServoBox(3)));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto unsaved = run.out.find(Message(message::kAskSaveChanges));
  const auto question = run.out.find(Message(message::kRestoreQuestion));
  ASSERT_NE(unsaved, std::string::npos) << run.out;
  ASSERT_NE(question, std::string::npos) << run.out;
  EXPECT_LT(unsaved, question);
  EXPECT_EQ(road.Stored("STARTUP.XML"), Text(testing::MakeStartupXml()));
  EXPECT_EQ(testing::ShownText(run, main_window::ServoBox(2)), "35");
  EXPECT_EQ(testing::ShownText(run, main_window::ServoBox(3)), "130");
}

// Unsaved values written at 116, then the restore declined: the window lists the backup
// that write kept, and compares with the file as that write left it.
TEST(History, ValuesWrittenBeforeADeclinedRestoreShowInTheList) {
  RobotRoad road(false);
  const DriveOutput run = road.session().Run(
      Type(main_window::ServoBox(2), "40") + Click(main_window::kWriteStartup) +
      Type(main_window::ServoBox(2), "45") + OpenHistory() + Pick(history::kBackups, 0) +
      "answer yes\nanswer no\n" + Click(history::kRestore) + Show(history::kBackups) +
      Pick(history::kBackups, 1) + Show(history::kComparison) + "close\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(road.Stored("STARTUP.XML"), Text(StartupWith(45)));
  EXPECT_EQ(Rows(run, history::kBackups).size(), 2u) << run.out;
  EXPECT_NE(run.out.find("row 135 1301 0 \"ID2(股横回転)\" \"35\" \"45\" marked=1"),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace zelvan
