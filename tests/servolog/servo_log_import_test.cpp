// Servo logs and captures taken into the main window through the servo selection dialog, on the
// folder road.
#include <gtest/gtest.h>

#include <string>

#include "support/editor_session.h"
#include "support/servo_log_file.h"
#include "support/startup_xml.h"
#include "support/working_folder.h"

namespace zelvan {
namespace {

using namespace testing::drive;
using testing::DriveOutput;
using testing::MakeServoLog;
using testing::ShownText;

// The expected file dialog line: filter pairs, default name, extension and an empty folder,
// because SetUp makes no ADDON folder. The dialog's answer follows the arrow.
constexpr std::string_view kServoLogDialog =
    "file filter=\"ｻｰﾎﾞﾛｸﾞﾌｧｲﾙ|サーボ01.LOG|ｷｬﾌﾟﾁｬｰﾌｧｲﾙ|キャプチャー.LOG||\" "
    "name=\"サーボ01.LOG\" ext=\"LOG\" folder=\"\" -> ";
// The selection dialog opening with its title; this marks a file that was accepted.
const std::string kSelectionOpens = Opened(dialog::kServoSelect) + "\"サーボログ適応サーボ選択\"\n";

class ServoLogImportTest : public ::testing::Test {
 protected:
  // Each test starts from a generated STARTUP.XML that the session reads at start. startup keeps
  // its bytes so that tests can compare the file after a write or restore it.
  void SetUp() override {
    startup = testing::MakeStartupXml();
    session.WriteBytes("STARTUP.XML", startup);
    session.UseStartupFile("STARTUP.XML");
  }
  // Answers the next file dialog with a path inside the session folder, then clicks Read Servo
  // Log. The answer line must come before the click that opens the dialog.
  std::string Choose(std::string_view name) const {
    return "file " + session.PathText(name) + "\n" + Click(main_window::kReadServoLog);
  }

  testing::EditorSession session;
  std::vector<std::uint8_t> startup;
};

TEST_F(ServoLogImportTest, TickedServosTakeTheirLoggedValues) {
  // The file holds 25 for ID2, -40 for ID3 and 0 for ID4; ID5 is not listed.
  session.WriteBytes("サーボ01.LOG", MakeServoLog({.servoById = {{2, 25}, {3, -40}, {4, 0}}}));
  const DriveOutput run = session.Run(
      Choose("サーボ01.LOG") + Show(servo_select::ServoCheck(2)) +
      Click(servo_select::ServoCheck(2)) + Click(servo_select::ServoCheck(3)) +
      Click(servo_select::ServoCheck(4)) + Click(servo_select::ServoCheck(4)) +
      Click(servo_select::kOk) + Show(main_window::ServoBox(2)) + Show(main_window::ServoBox(3)) +
      Show(main_window::ServoBox(4)) + Show(main_window::ServoBox(5)) + "doc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The selection opens right after the chosen path, with ID2 unticked, so no box starts ticked.
  EXPECT_TRUE(run.Has(std::string(kServoLogDialog) + "\"" +
                      testing::Shown(session.PathText("サーボ01.LOG")) + "\"\n" + kSelectionOpens +
                      Control(servo_select::ServoCheck(2)) + "text=\"ID2(股横回転)\" checked=0"))
      << run.out;
  EXPECT_TRUE(run.Has(Ended(dialog::kServoSelect) + "ok\n"));
  EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), "25");
  EXPECT_EQ(ShownText(run, main_window::ServoBox(3)), "-40");
  // Ticked and unticked again: the file's value for ID4 is not taken.
  EXPECT_EQ(ShownText(run, main_window::ServoBox(4)),
            std::to_string(testing::kStandardValues[2] + 10));
  EXPECT_EQ(ShownText(run, main_window::ServoBox(5)),
            std::to_string(testing::kStandardValues[3] + 10));
  // Taking values marks the document modified, and no message box appears at any point.
  EXPECT_TRUE(run.Has("doc modified=1 "));
  EXPECT_FALSE(run.Has("message"));
}

TEST_F(ServoLogImportTest, OkWithNothingTickedStillMarksModifiedAndCancelDoesNot) {
  session.WriteBytes("サーボ01.LOG", MakeServoLog({.servoById = {{2, 25}}}));
  const std::string ended = Ended(dialog::kServoSelect);
  const std::string tick = Click(servo_select::ServoCheck(2));
  // OK marks the document modified even with nothing ticked. Cancel, or the close box after
  // ticking ID2, both end as cancel and leave the modified flag at 0.
  const struct {
    const char* name;
    std::string ending;
    std::string result;
    std::string_view modified;
  } cases[] = {
      {"OK", Click(servo_select::kOk), ended + "ok", "doc modified=1 "},
      {"Cancel after ticking", tick + Click(servo_select::kCancel), ended + "cancel",
       "doc modified=0 "},
      {"close box after ticking", tick + "close\n", ended + "cancel", "doc modified=0 "},
  };
  for (const auto& c : cases) {
    const DriveOutput run =
        session.Run(Choose("サーボ01.LOG") + c.ending + Show(main_window::ServoBox(2)) + "doc\n");
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_TRUE(run.Has(c.result)) << c.name;
    // Box 2 shows its value from STARTUP.XML in every case: ID2 is never ticked before OK, and the
    // cancels drop the tick.
    EXPECT_EQ(ShownText(run, main_window::ServoBox(2)),
              std::to_string(testing::kStandardValues[0] + 10))
        << c.name;
    EXPECT_TRUE(run.Has(c.modified)) << c.name;
  }
}

// Only a file of exactly one record is taken; a file that cannot be read is told apart from a
// wrong one. Which of the two dialog entries was chosen plays no part: a capture chosen here
// opens the selection whatever its first word says.
TEST_F(ServoLogImportTest, OnlyAFileOfOneRecordOpensTheSelection) {
  std::filesystem::create_directories(session.file("a folder"));
  const struct {
    const char* name;
    std::size_t length;  // 0: the file is not written
    int header;
    std::string outcome;
  } cases[] = {
      {"one record", 128, 2, kSelectionOpens},
      {"capture not yet taken", 128, 1, kSelectionOpens},
      {"capture marked empty", 128, 0, kSelectionOpens},
      {"one byte short", 127, 2,
       Message(message::kWrongServoLog) + "exclamation ok \"サーボログファイルまたはキャプチャー"
                                          "ファイルが間違っています\" -> ok\n"},
      {"one byte over", 129, 2, Message(message::kWrongServoLog)},
      {"empty", 0, 2, Message(message::kWrongServoLog)},
      // The dialog takes only what is there; a folder in the file's place cannot be read.
      {"a folder", std::string::npos, 2,
       Message(message::kServoLogReadFailed) +
           "exclamation ok \"サーボログファイルまたはキャプチャーファイルの読込みに失敗"
           "しました\" -> ok\n"},
  };
  for (const auto& c : cases) {
    // Clears the previous case's file. std::filesystem::remove returns false rather than failing
    // when nothing is there, as in the first case.
    std::filesystem::remove(session.file("キャプチャー.LOG"));
    if (c.length != std::string::npos) {
      // Lengths 127, 129 and 0 are all wrong, whatever the header. Only 128 opens the selection,
      // and on this road even with header 1 or 0.
      session.WriteBytes("キャプチャー.LOG",
                         MakeServoLog({.length = c.length, .header = c.header}));
    } else {
      // An empty directory under the file's name makes the chosen path exist but unreadable as a
      // file. remove can still delete it in a later pass.
      std::filesystem::create_directories(session.file("キャプチャー.LOG"));
    }
    // Cancel ends the selection in the accepted cases, so every run finishes.
    const DriveOutput run = session.Run(Choose("キャプチャー.LOG") + Click(servo_select::kCancel));
    EXPECT_TRUE(run.Has(c.outcome)) << c.name << "\n" << run.out;
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
  }
}

// The dialog opens in ADDON beside STARTUP.XML, where the robot keeps its logs; once the user
// took a log from elsewhere in this run, it opens there.
TEST_F(ServoLogImportTest, TheDialogOpensInAddonUntilTheUserWentElsewhere) {
  // The dialog line up to the folder value, so each check can add the folder it expects.
  const std::string dialog =
      "file filter=\"ｻｰﾎﾞﾛｸﾞﾌｧｲﾙ|サーボ01.LOG|ｷｬﾌﾟﾁｬｰﾌｧｲﾙ|キャプチャー.LOG||\" "
      "name=\"サーボ01.LOG\" ext=\"LOG\" folder=\"";
  // Cancels the file dialog that the following click opens, so nothing is taken.
  const std::string openAgain = "file cancel\n" + Click(main_window::kReadServoLog);
  const std::string other = session.Choose("other/サーボ01.LOG");
  session.WriteBytes("other/サーボ01.LOG", MakeServoLog());
  // Without an ADDON folder beside STARTUP.XML, the dialog is given an empty folder.
  const DriveOutput withoutAddon = session.Run(openAgain);
  ASSERT_EQ(withoutAddon.status, 0) << withoutAddon.err;
  EXPECT_TRUE(withoutAddon.Has(dialog + "\" -> cancel\n")) << withoutAddon.out;

  std::filesystem::create_directories(session.file("ADDON"));
  // Once ADDON exists, the first dialog opens there. After a log is taken from other, even with
  // its selection cancelled, the last dialog opens in other.
  const DriveOutput run = session.Run(openAgain + other + Click(main_window::kReadServoLog) +
                                      Click(servo_select::kCancel) + openAgain);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string addon = dialog + testing::Shown(session.PathText("ADDON")) + "\" -> ";
  // The second addon line belongs to the dialog that the other answer is given to, so it also
  // opened in ADDON.
  EXPECT_TRUE(run.Has(addon + "cancel\n" + addon)) << run.out;
  EXPECT_TRUE(
      run.out.ends_with(dialog + testing::Shown(session.PathText("other")) + "\" -> cancel\n"))
      << run.out;
}

// Unsaved values are offered for writing first; either answer goes on to the file dialog, and
// cancelling it changes nothing more.
TEST_F(ServoLogImportTest, UnsavedValuesAreOfferedForWritingFirst) {
  // The same session runs twice. STARTUP.XML is rewritten at each pass, so the yes pass's write
  // does not carry into the no pass.
  for (const std::string answer : {"yes", "no"}) {
    session.WriteBytes("STARTUP.XML", startup);
    const DriveOutput run =
        session.Run(Type(main_window::ServoBox(2), "40") + "answer " + answer + "\nfile cancel\n" +
                    Click(main_window::kReadServoLog) + Show(main_window::ServoBox(2)) + "doc\n");
    ASSERT_EQ(run.status, 0) << answer << ": " << run.err;
    EXPECT_TRUE(run.Has(Message(message::kAskSaveChanges) +
                        "question yesno \"値が変更されています。\\n設定ファイルに書出しま"
                        "すか？\\nいいえを答えると変更した値が破棄されます。\" -> " +
                        answer + "\n"))
        << run.out;
    EXPECT_TRUE(run.Has(std::string(kServoLogDialog) + "cancel\n")) << answer;
    EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), "40") << answer;
    // After yes, the file must equal the original with the first origin field replaced by
    // HexField(40), and modified drops to 0. After no, it stays byte for byte unchanged and
    // modified stays 1.
    auto expected = startup;
    if (answer == "yes") {
      EXPECT_TRUE(run.Has(Message(message::kStartupWritten))) << answer;
      EXPECT_TRUE(run.Has("doc modified=0 ")) << answer;
      const std::string field = testing::HexField(40);
      std::copy(field.begin(), field.end(), expected.begin() + testing::kOriginFieldOffsets[0]);
    } else {
      EXPECT_TRUE(run.Has("doc modified=1 ")) << answer;
    }
    EXPECT_EQ(session.ReadBytes("STARTUP.XML"), expected) << answer;
  }
}

// The values go into whichever value set the window shows, and a write stores them there.
TEST_F(ServoLogImportTest, ImportedValuesLandInTheValueSetShown) {
  // Clicking kValueSetLower first makes the imported values go into value set 1.
  session.WriteBytes("サーボ01.LOG", MakeServoLog({.servoById = {{2, -2000}, {21, 3000}}}));
  const DriveOutput run =
      session.Run(Click(main_window::kValueSetLower) + Choose("サーボ01.LOG") +
                  Click(servo_select::ServoCheck(2)) + Click(servo_select::ServoCheck(21)) +
                  Click(servo_select::kOk) + Show(main_window::ServoBox(2)) +
                  Show(main_window::ServoBox(21)) + Click(main_window::kWriteStartup));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), "-2000");
  EXPECT_EQ(ShownText(run, main_window::ServoBox(21)), "3000");
  EXPECT_TRUE(run.Has(Message(message::kStartupWritten))) << run.out;
  testing::StartupXml after;
  // values is indexed by servo ID minus 2, so ID2 is [1][0] and ID21 is [1][19].
  after.values[1][0] = -2000;
  after.values[1][19] = 3000;
  // Comparing with a freshly built file checks that only those two fields changed.
  EXPECT_EQ(session.ReadBytes("STARTUP.XML"), testing::MakeStartupXml(after));
}

// The capture lies in ADDON under the remote folder; the button works while a remote
// connection is on.
class CaptureImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The remote folder robot holds an ADDON folder. The ini names robot with a trailing
    // separator.
    std::filesystem::create_directories(session.file("robot/ADDON"));
    session.WriteIni("[REMOTE]\nFOLDER_DIRECTORY=" + session.PathText("robot") +
                     testing::kSeparator + "\n");
  }
  // Puts the capture at robot/ADDON/CAPTURE.LOG, which is where the capture click looks.
  void PutCapture(const std::vector<std::uint8_t>& bytes) const {
    session.WriteBytes("robot/ADDON/CAPTURE.LOG", bytes);
  }

  testing::EditorSession session;
};

TEST_F(CaptureImportTest, CaptureOpensTheSelectionOnceTheRobotTookTheValues) {
  const std::string notTaken = Message(message::kNoCaptureYet) +
                               "exclamation ok \"まだサーボデータが採取されていません。\\nもう一度"
                               "キャプチャーボタンを押して下さい。\" -> ok\n";
  const std::string unreadable =
      Message(message::kCaptureReadFailed) +
      "exclamation ok \"キャプチャーファイルの読み込みに失敗しました。\" -> ok\n";
  // Here the header word matters. 2 and -1 are accepted, while 1 and 0 mean not yet taken. Any
  // length other than 128, or no file, cannot be read.
  const struct {
    const char* name;
    std::size_t length;  // npos: no capture file
    int header;
    std::string outcome;
  } cases[] = {
      {"taken", 128, 2, kSelectionOpens},
      {"taken, negative mark", 128, -1, kSelectionOpens},
      {"not yet", 128, 1, notTaken},
      {"marked empty", 128, 0, notTaken},
      {"short", 127, 2, unreadable},
      {"long", 129, 2, unreadable},
      {"missing", std::string::npos, 2, unreadable},
  };
  for (const auto& c : cases) {
    // Removes the previous case's capture, so the missing case really has none.
    std::filesystem::remove(session.file("robot/ADDON/CAPTURE.LOG"));
    if (c.length != std::string::npos) {
      PutCapture(MakeServoLog({.length = c.length, .header = c.header, .servoById = {{7, -15}}}));
    }
    // Remote is clicked before Capture in each run, then ID7 is ticked and accepted.
    const DriveOutput run = session.Run(Click(main_window::kRemote) + Click(main_window::kCapture) +
                                        Click(servo_select::ServoCheck(7)) +
                                        Click(servo_select::kOk) + Show(main_window::ServoBox(7)));
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_TRUE(run.Has(c.outcome)) << c.name << "\n" << run.out;
    // Only an accepted capture puts its -15 into box 7.
    if (c.outcome == kSelectionOpens) {
      EXPECT_EQ(ShownText(run, main_window::ServoBox(7)), "-15") << c.name;
    }
  }
}

using testing::WorkingFolder;

// A send that cannot write to the drive ends the connection: no capture is taken from ADDON of
// the working folder, and nothing is written there.
TEST_F(CaptureImportTest, AFailedSendEndsTheConnectionAndTheCaptureWithIt) {
  session.WriteBytes("STARTUP.XML", testing::MakeStartupXml());
  // The ini names both STARTUP.XML and the robot folder, so the send has values to write.
  session.WriteIni("[FILE]\nPATH=" + session.PathText("STARTUP.XML") +
                   "\n[REMOTE]\nFOLDER_DIRECTORY=" + session.PathText("robot") +
                   testing::kSeparator + "\n");
  // Something the send cannot replace stands where the command file goes.
  std::filesystem::create_directories(session.file("robot/ADDON/SERVO.LOG"));
  // The two captures differ, 999 remote and 123 local, so box 21 tells whether either one was
  // taken.
  PutCapture(MakeServoLog({.servoById = {{21, 999}}}));
  std::filesystem::create_directories(session.file("ADDON"));
  session.WriteBytes("ADDON/CAPTURE.LOG", MakeServoLog({.servoById = {{21, 123}}}));
  // The local ADDON/CAPTURE.LOG with 123 lies in the folder given to WorkingFolder, so box 21
  // showing 123 would mean the capture went to it.
  WorkingFolder here(session.file(""));

  // After the failed send, doc should show an empty remote folder. The later Capture and send
  // clicks test the buttons left off and disabled.
  const DriveOutput run = session.Run(
      Click(main_window::kRemote) + Click(main_window::kRemoteSend) + "doc\n" +
      Show(main_window::kRemote) + Show(main_window::kCapture) + Click(main_window::kCapture) +
      Click(main_window::kRemoteSend) + Show(main_window::ServoBox(21)));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Message(message::kRemoteWriteFailed))) << run.out;
  EXPECT_TRUE(run.Has("remoteFolder=\"\" "));
  EXPECT_TRUE(run.Has(Control(main_window::kRemote) + "text=\"リモート接続\" checked=0 enabled=1"));
  EXPECT_TRUE(
      run.Has(Control(main_window::kCapture) + "text=\"キャプチャー\" checked=0 enabled=0"));
  // Both clicks after the failure are reported as ignored, because the connection is off.
  EXPECT_TRUE(run.Has(Ignored(Click(main_window::kCapture))));
  EXPECT_TRUE(run.Has(Ignored(Click(main_window::kRemoteSend))));
  // Box 21 must not take 123 from the local capture.
  EXPECT_NE(ShownText(run, main_window::ServoBox(21)), "123") << run.out;
  // The failed send wrote no command file into the local ADDON either.
  EXPECT_FALSE(std::filesystem::exists(session.file("ADDON/SERVO.LOG")));
}

}  // namespace
}  // namespace zelvan
