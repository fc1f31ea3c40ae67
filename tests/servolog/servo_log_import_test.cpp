// Servo logs and captures taken into the main window through the servo selection dialog, on the
// folder road.
#include <gtest/gtest.h>

#include <string>

#include "support/editor_session.h"
#include "support/servo_log_file.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using testing::DriveOutput;
using testing::MakeServoLog;
using testing::ShownText;

constexpr std::string_view kServoLogDialog =
    "file filter=\"ｻｰﾎﾞﾛｸﾞﾌｧｲﾙ|サーボ01.LOG|ｷｬﾌﾟﾁｬｰﾌｧｲﾙ|キャプチャー.LOG||\" "
    "name=\"サーボ01.LOG\" ext=\"LOG\" folder=\"\" -> ";
constexpr std::string_view kSelectionOpens = "open 131 \"サーボログ適応サーボ選択\"\n";

class ServoLogImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startup = testing::MakeStartupXml();
    session.WriteBytes("STARTUP.XML", startup);
    session.UseStartupFile("STARTUP.XML");
  }
  std::string Choose(std::string_view name) const {
    return "file " + session.PathText(name) + "\nclick 9\n";
  }

  testing::EditorSession session;
  std::vector<std::uint8_t> startup;
};

TEST_F(ServoLogImportTest, TickedServosTakeTheirLoggedValues) {
  session.WriteBytes("サーボ01.LOG", MakeServoLog({.servoById = {{2, 25}, {3, -40}, {4, 0}}}));
  const DriveOutput run = session.Run(Choose("サーボ01.LOG") +
                                      "show 1004\nclick 1004\nclick 1006\nclick 1008\nclick 1008\n"
                                      "click 1\nshow 1004\nshow 1006\nshow 1008\nshow 1010\ndoc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(
      std::string(kServoLogDialog) + "\"" + testing::Shown(session.PathText("サーボ01.LOG")) +
      "\"\n" + std::string(kSelectionOpens) + "control 1004 text=\"ID2(股横回転)\" checked=0"))
      << run.out;
  EXPECT_TRUE(run.Has("end 131 ok\n"));
  EXPECT_EQ(ShownText(run, 1004), "25");
  EXPECT_EQ(ShownText(run, 1006), "-40");
  // Ticked and unticked again: the file's value for ID4 is not taken.
  EXPECT_EQ(ShownText(run, 1008), std::to_string(testing::kStandardValues[2] + 10));
  EXPECT_EQ(ShownText(run, 1010), std::to_string(testing::kStandardValues[3] + 10));
  EXPECT_TRUE(run.Has("doc modified=1 "));
  EXPECT_FALSE(run.Has("message"));
}

TEST_F(ServoLogImportTest, OkWithNothingTickedStillMarksModifiedAndCancelDoesNot) {
  session.WriteBytes("サーボ01.LOG", MakeServoLog({.servoById = {{2, 25}}}));
  const struct {
    const char* name;
    std::string ending;
    std::string_view result;
    std::string_view modified;
  } cases[] = {
      {"OK", "click 1\n", "end 131 ok", "doc modified=1 "},
      {"Cancel after ticking", "click 1004\nclick 2\n", "end 131 cancel", "doc modified=0 "},
      {"close box after ticking", "click 1004\nclose\n", "end 131 cancel", "doc modified=0 "},
  };
  for (const auto& c : cases) {
    const DriveOutput run = session.Run(Choose("サーボ01.LOG") + c.ending + "show 1004\ndoc\n");
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_TRUE(run.Has(c.result)) << c.name;
    EXPECT_EQ(ShownText(run, 1004), std::to_string(testing::kStandardValues[0] + 10)) << c.name;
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
    std::string_view outcome;
  } cases[] = {
      {"one record", 128, 2, kSelectionOpens},
      {"capture not yet taken", 128, 1, kSelectionOpens},
      {"capture marked empty", 128, 0, kSelectionOpens},
      {"one byte short", 127, 2,
       "message 123 exclamation ok \"サーボログファイルまたはキャプチャー"
       "ファイルが間違っています\" -> ok\n"},
      {"one byte over", 129, 2, "message 123 "},
      {"empty", 0, 2, "message 123 "},
      {"missing", std::string::npos, 2,
       "message 122 exclamation ok \"サーボログファイルまたはキャプチャーファイルの読込みに失敗"
       "しました\" -> ok\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(session.file("キャプチャー.LOG"));
    if (c.length != std::string::npos) {
      session.WriteBytes("キャプチャー.LOG",
                         MakeServoLog({.length = c.length, .header = c.header}));
    }
    const DriveOutput run = session.Run(Choose("キャプチャー.LOG") + "click 2\n");
    EXPECT_TRUE(run.Has(c.outcome)) << c.name << "\n" << run.out;
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
  }
  const DriveOutput folder = session.Run(Choose("a folder"));
  EXPECT_TRUE(folder.Has("message 122 ")) << folder.out;
}

// Unsaved values are offered for writing first; either answer goes on to the file dialog, and
// cancelling it changes nothing more.
TEST_F(ServoLogImportTest, UnsavedValuesAreOfferedForWritingFirst) {
  for (const std::string answer : {"yes", "no"}) {
    session.WriteBytes("STARTUP.XML", startup);
    const DriveOutput run =
        session.Run("type 1004 40\nanswer " + answer + "\nfile cancel\nclick 9\nshow 1004\ndoc\n");
    ASSERT_EQ(run.status, 0) << answer << ": " << run.err;
    EXPECT_TRUE(
        run.Has("message 116 question yesno \"値が変更されています。\\n設定ファイルに書出しま"
                "すか？\\nいいえを答えると変更した値が破棄されます。\" -> " +
                answer + "\n"))
        << run.out;
    EXPECT_TRUE(run.Has(std::string(kServoLogDialog) + "cancel\n")) << answer;
    EXPECT_EQ(ShownText(run, 1004), "40") << answer;
    auto expected = startup;
    if (answer == "yes") {
      EXPECT_TRUE(run.Has("message 109 ")) << answer;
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
  session.WriteBytes("サーボ01.LOG", MakeServoLog({.servoById = {{2, -2000}, {21, 3000}}}));
  const DriveOutput run =
      session.Run("click 1045\n" + Choose("サーボ01.LOG") + "click 1004\nclick 1042\nclick 1\n" +
                  "show 1004\nshow 1042\nclick 5\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ShownText(run, 1004), "-2000");
  EXPECT_EQ(ShownText(run, 1042), "3000");
  EXPECT_TRUE(run.Has("message 109 ")) << run.out;
  testing::StartupXml after;
  after.values[1][0] = -2000;
  after.values[1][19] = 3000;
  EXPECT_EQ(session.ReadBytes("STARTUP.XML"), testing::MakeStartupXml(after));
}

// The capture lies in ADDON under the remote folder; the button works while a remote
// connection is on.
class CaptureImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(session.file("robot/ADDON"));
    session.WriteIni("[REMOTE]\nFOLDER_DIRECTORY=" + session.PathText("robot") +
                     testing::kSeparator + "\n");
  }
  void PutCapture(const std::vector<std::uint8_t>& bytes) const {
    session.WriteBytes("robot/ADDON/CAPTURE.LOG", bytes);
  }

  testing::EditorSession session;
};

TEST_F(CaptureImportTest, CaptureOpensTheSelectionOnceTheRobotTookTheValues) {
  const std::string_view notTaken =
      "message 137 exclamation ok \"まだサーボデータが採取されていません。\\nもう一度キャプチ"
      "ャーボタンを押して下さい。\" -> ok\n";
  const std::string_view unreadable =
      "message 136 exclamation ok \"キャプチャーファイルの読み込みに失敗しました。\" -> ok\n";
  const struct {
    const char* name;
    std::size_t length;  // npos: no capture file
    int header;
    std::string_view outcome;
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
    std::filesystem::remove(session.file("robot/ADDON/CAPTURE.LOG"));
    if (c.length != std::string::npos) {
      PutCapture(MakeServoLog({.length = c.length, .header = c.header, .servoById = {{7, -15}}}));
    }
    const DriveOutput run = session.Run("click 1047\nclick 11\nclick 1014\nclick 1\nshow 1014\n");
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_TRUE(run.Has(c.outcome)) << c.name << "\n" << run.out;
    if (c.outcome == kSelectionOpens) {
      EXPECT_EQ(ShownText(run, 1014), "-15") << c.name;
    }
  }
}

// Current directory of the test process, restored when the test ends.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder)
      : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

// A send that cannot write to the drive forgets the remote folder while the connection stays
// on; the capture is then looked for in ADDON of the working folder.
TEST_F(CaptureImportTest, WithoutRemoteFolderTheCaptureIsLookedForInTheWorkingFolder) {
  session.WriteBytes("STARTUP.XML", testing::MakeStartupXml());
  session.WriteIni("[FILE]\nPATH=" + session.PathText("STARTUP.XML") +
                   "\n[REMOTE]\nFOLDER_DIRECTORY=" + session.PathText("robot") +
                   testing::kSeparator + "\n");
  // Something the send cannot replace stands where the command file goes.
  std::filesystem::create_directories(session.file("robot/ADDON/SERVO.LOG"));
  PutCapture(MakeServoLog({.servoById = {{21, 999}}}));
  std::filesystem::create_directories(session.file("ADDON"));
  session.WriteBytes("ADDON/CAPTURE.LOG", MakeServoLog({.servoById = {{21, 123}}}));
  WorkingFolder here(session.file(""));

  const DriveOutput run = session.Run(
      "click 1047\nclick 10\ndoc\nshow 1047\nshow 11\nclick 11\nclick 1042\nclick 1\n"
      "show 1042\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has("message 129 ")) << run.out;
  EXPECT_TRUE(run.Has("remoteFolder=\"\" "));
  EXPECT_TRUE(run.Has("control 1047 text=\"リモート接続\" checked=1 enabled=1"));
  EXPECT_TRUE(run.Has("control 11 text=\"キャプチャー\" checked=0 enabled=1"));
  EXPECT_EQ(ShownText(run, 1042), "123") << run.out;
}

}  // namespace
}  // namespace zelvan
