// The remote connection on the folder road: where the robot's drive is, the connect record,
// the servo command file and its reset.
#include <gtest/gtest.h>

#include <string>

#include "remote/remote_connection.h"
#include "support/editor_session.h"
#include "support/servo_log_file.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using namespace testing::drive;
using testing::DriveOutput;
using testing::ShownLine;
using testing::WordAt;

const std::vector<std::uint8_t> kConnectRecord = {0xFE, 0xFF, 0x85, 0x03, 0, 0, 0, 0,
                                                  0,    0,    0,    0,    0, 0, 0, 0};

constexpr std::string_view kRemoteFileDialog =
    "file filter=\"ﾘﾓｰﾄ接続ﾌｧｲﾙ|REMOTE.LOG||\" name=\"REMOTE.LOG\" ext=\"LOG\" folder=\"\" -> ";

bool Enabled(const DriveOutput& run, int id) {
  return ShownLine(run, id).find(" enabled=1 ") != std::string::npos;
}
bool Checked(const DriveOutput& run, int id) {
  return ShownLine(run, id).find(" checked=1 ") != std::string::npos;
}
const std::string kShowRemote =
    Show(main_window::kRemote) + Show(main_window::kRemoteSend) + Show(main_window::kCapture);
const std::string kRemoteSwitch = Click(main_window::kRemote);
const std::string kSend = Click(main_window::kRemoteSend);

// A window with a settings file read, so the boxes hold values a send accepts.
class RemoteConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.WriteBytes("STARTUP.XML", testing::MakeStartupXml());
    std::filesystem::create_directories(session.file("robot/ADDON"));
  }
  std::string StartupKey() const { return "[FILE]\nPATH=" + session.PathText("STARTUP.XML"); }
  std::string RobotFolder() const { return session.PathText("robot") + testing::kSeparator; }
  void KnowRemoteFolder() const {
    session.WriteIni(StartupKey() + "\n[REMOTE]\nFOLDER_DIRECTORY=" + RobotFolder() + "\n");
  }
  std::vector<std::uint8_t> ServoCommand() const {
    return session.ReadBytes("robot/ADDON/SERVO.LOG");
  }

  testing::EditorSession session;
};

TEST_F(RemoteConnectionTest, CancelledStartLeavesEverythingAsItWas) {
  const std::string ini = StartupKey() + "\n";
  for (const std::string answers : {"answer cancel\n", "answer ok\nfile cancel\n"}) {
    session.WriteIni(ini);
    const DriveOutput run = session.Run(answers + kRemoteSwitch + kShowRemote + "doc\n");
    ASSERT_EQ(run.status, 0) << answers << run.err;
    EXPECT_TRUE(run.Has(
        Message(message::kRemoteStarting) +
        "question okcancel \"直接命令によるリモート接続プログラムを開始します。\\n"
        "リモート接続をするにはネルカとパソコンがUSBで接続されているかFlashAirによる無線LAN機能"
        "が使用できなければいけません。\\nまたネルカの本体でリモート接続用のネルカメインプログラ"
        "ムが動いていなければいけません。\\nこの後表示されるファイルダイアログでリモートファイル"
        "を指定してください。\\nFlashAirによるリモート接続の場合は「FlashAir」にチェックしてお"
        "いてください。\" -> "))
        << run.out;
    EXPECT_FALSE(Checked(run, main_window::kRemote)) << answers;
    EXPECT_FALSE(Enabled(run, main_window::kRemoteSend)) << answers;
    EXPECT_FALSE(Enabled(run, main_window::kCapture)) << answers;
    EXPECT_TRUE(run.Has("remoteFolder=\"\" ")) << answers;
    EXPECT_EQ(testing::ReadText(session.ini()), ini) << answers;
    EXPECT_TRUE(std::filesystem::is_empty(session.file("robot/ADDON"))) << answers;
  }
}

// The remote folder is the folder two levels above the chosen file, whatever the folder between
// is called; the connect record then goes into its ADDON folder.
TEST(RemoteFolderChoiceTest, TheFolderTwoLevelsUpTakesTheConnectRecord) {
  const struct {
    const char* name;
    std::vector<std::string_view> folders;
    std::string_view chosen;
    std::string_view remoteFolder;  // "" when the start failed
  } cases[] = {
      {"ADDON", {"robot/ADDON"}, "robot/ADDON/REMOTE.LOG", "robot/"},
      {"another name", {"robot/ADDON", "robot/OTHER"}, "robot/OTHER/REMOTE.LOG", "robot/"},
      // 表 is 95 5C in the robot's code page: the second byte is no separator.
      {"double-byte name", {"表/ADDON"}, "表/ADDON/REMOTE.LOG", "表/"},
      {"no ADDON beside it", {"robot/OTHER"}, "robot/OTHER/REMOTE.LOG", ""},
  };
  for (const auto& c : cases) {
    testing::EditorSession session;
    for (const auto folder : c.folders) std::filesystem::create_directories(session.file(folder));
    const std::string chosen = session.PathText(c.chosen);
    const DriveOutput run =
        session.Run("answer ok\nfile " + chosen + "\n" + kRemoteSwitch + kShowRemote + "doc\n");
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_TRUE(run.Has(std::string(kRemoteFileDialog) + "\"" + testing::Shown(chosen) + "\"\n"))
        << run.out;
    const bool started = !c.remoteFolder.empty();
    const std::string folder = started ? session.PathText(c.remoteFolder) : "";
    EXPECT_TRUE(run.Has("remoteFolder=\"" + testing::Shown(folder) + "\" ")) << c.name << "\n"
                                                                             << run.out;
    EXPECT_NE(testing::ReadText(session.ini()).find("FOLDER_DIRECTORY=" + folder + "\n"),
              std::string::npos)
        << c.name;
    EXPECT_EQ(Checked(run, main_window::kRemote), started) << c.name;
    EXPECT_EQ(Enabled(run, main_window::kRemoteSend), started) << c.name;
    EXPECT_EQ(Enabled(run, main_window::kCapture), started) << c.name;
    if (started) {
      EXPECT_FALSE(run.Has(Message(message::kRemoteWriteFailed))) << c.name;
      EXPECT_EQ(session.ReadBytes(std::string(c.remoteFolder) + "ADDON/REMOTE.LOG"), kConnectRecord)
          << c.name;
      const std::string target = std::string(c.remoteFolder) + "ADDON/REMOTE.LOG";
      if (c.chosen != target) {
        EXPECT_FALSE(std::filesystem::exists(session.file(c.chosen))) << c.name;
      }
    } else {
      EXPECT_TRUE(
          run.Has(Message(message::kRemoteWriteFailed) +
                  "exclamation ok \"リモートファイルの書込みに失敗しました。\\nネル"
                  "カとUSB接続されている事を確認してください。\\nFlashAirに変更する場合はもう一"
                  "度リモート接続を開始してください。\" -> ok\n"))
          << c.name;
    }
  }
}

// Near the root there is no second folder to drop: the root itself is the remote folder.
TEST(RemoteFolderChoiceTest, RemoteFolderEndsWithASeparatorAlsoAtTheRoot) {
  const struct {
    std::string_view chosen;
    std::string_view folder;
  } cases[] = {
#ifdef _WIN32
      {"E:\\card\\ADDON\\REMOTE.LOG", "E:\\card\\"},
      {"E:\\ADDON\\REMOTE.LOG", "E:\\"},
      {"E:\\REMOTE.LOG", "E:\\"},
#else
      {"/media/card/ADDON/REMOTE.LOG", "/media/card/"},
      {"/ADDON/REMOTE.LOG", "/"},
      {"/REMOTE.LOG", "/"},
#endif
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Utf8OfPath(RemoteFolderOf(platform::PathFromUtf8(c.chosen))), c.folder)
        << c.chosen;
  }
}

// Switching off clears the command file only where the robot already has one.
TEST_F(RemoteConnectionTest, KnownFolderConnectsAtOnceAndSwitchingOffClearsTheCommandFile) {
  KnowRemoteFolder();
  for (const bool hadCommandFile : {false, true}) {
    std::filesystem::remove(session.file("robot/ADDON/REMOTE.LOG"));
    if (hadCommandFile) {
      session.WriteBytes("robot/ADDON/SERVO.LOG", std::vector<std::uint8_t>(128, 7));
    }
    const DriveOutput run = session.Run(kRemoteSwitch + kShowRemote + kRemoteSwitch + kShowRemote);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.Has("message")) << run.out;
    EXPECT_FALSE(run.Has("file filter=")) << run.out;
    EXPECT_TRUE(
        run.Has(Control(main_window::kRemoteSend) + "text=\"リモート送信\" checked=0 enabled=1 "))
        << run.out;
    EXPECT_TRUE(
        run.Has(Control(main_window::kCapture) + "text=\"キャプチャー\" checked=0 enabled=1 "))
        << run.out;
    EXPECT_FALSE(Checked(run, main_window::kRemote));
    EXPECT_FALSE(Enabled(run, main_window::kRemoteSend));
    EXPECT_FALSE(Enabled(run, main_window::kCapture));
    EXPECT_EQ(session.ReadBytes("robot/ADDON/REMOTE.LOG"), kConnectRecord);
    EXPECT_EQ(std::filesystem::exists(session.file("robot/ADDON/SERVO.LOG")), hadCommandFile);
    if (hadCommandFile) {
      EXPECT_EQ(ServoCommand(), std::vector<std::uint8_t>(128, 0));
    }
  }
}

// A command file that is a link out of the robot's folder is not written through, neither by
// starting and closing the editor nor by switching the connection off.
TEST_F(RemoteConnectionTest, CommandFileLinkedOutOfTheFolderIsLeftAlone) {
  KnowRemoteFolder();
  const std::vector<std::uint8_t> elsewhere(128, 7);
  session.WriteBytes("elsewhere.bin", elsewhere);
  std::error_code noLinks;
  std::filesystem::create_symlink(session.file("elsewhere.bin"),
                                  session.file("robot/ADDON/SERVO.LOG"), noLinks);
  if (noLinks) GTEST_SKIP() << "no symbolic links here: " << noLinks.message();

  for (const std::string& script : {std::string(), kRemoteSwitch + kRemoteSwitch}) {
    const DriveOutput run = session.Run(script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(session.file("robot/ADDON/SERVO.LOG")));
    EXPECT_EQ(session.ReadBytes("elsewhere.bin"), elsewhere);
  }
}

// Values as read, not changed since: the robot's own pace, no colour, the counter stays.
TEST_F(RemoteConnectionTest, UnchangedValuesAreSentAtTheRobotsPaceWithoutColour) {
  KnowRemoteFolder();
  const DriveOutput run = session.Run(kRemoteSwitch + kSend + "doc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.Has("message")) << run.out;
  EXPECT_TRUE(run.Has("doc modified=0 ")) << run.out;
  EXPECT_TRUE(run.Has(" remoteColourCount=0 ")) << run.out;
  const auto bytes = ServoCommand();
  ASSERT_EQ(bytes.size(), 128u);
  EXPECT_EQ(WordAt(bytes, 0), 100);
  for (int id = 2; id <= 21; ++id) {
    EXPECT_EQ(WordAt(bytes, static_cast<std::size_t>(id - 1)),
              testing::kStandardValues[static_cast<std::size_t>(id - 2)] + 10)
        << "ID" << id;
  }
  EXPECT_TRUE(std::all_of(bytes.begin() + 42, bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

// A box the send refuses stops it before anything is written or the colour moves on. Outside
// the origin corrections a box must still fit its 16-bit word.
TEST_F(RemoteConnectionTest, ARefusedBoxStopsTheSend) {
  KnowRemoteFolder();
  const std::vector<std::uint8_t> earlier(128, 0x33);
  const struct {
    const char* name;
    std::string valueSet;
    int box;
    std::string_view text;
    std::string message;
  } cases[] = {
      {"empty", "", main_window::ServoBox(2), "",
       Message(message::kNoNumber) + "exclamation ok \"数字が入力されていません\""},
      {"plus sign", "", main_window::ServoBox(2), "+5",
       Message(message::kNotDecimal) + "exclamation ok \"値は10進数で指定してください\""},
      {"outside the limit", "", main_window::ServoBox(4), "-451",
       Message(message::kOutOfRange) + "exclamation ok \"数字が範囲(-450～-150)を越えています\""},
      {"lower limit beyond a word", Click(main_window::kValueSetLower), main_window::ServoBox(2),
       "40000",
       Message(message::kOutOfRange) +
           "exclamation ok \"数字が範囲(-32768～32767)を越えています\""},
      {"upper limit beyond a word", Click(main_window::kValueSetUpper), main_window::ServoBox(21),
       "-32769", "(-32768～32767)"},
  };
  for (const auto& c : cases) {
    session.WriteBytes("robot/ADDON/SERVO.LOG", earlier);
    const DriveOutput run = session.Run(c.valueSet + kRemoteSwitch + Type(c.box, c.text) + kSend +
                                        Show(c.box) + Show(main_window::kRemote) + "doc\n");
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_TRUE(run.Has(c.message)) << c.name << "\n" << run.out;
    EXPECT_NE(ShownLine(run, c.box).find(" focus=1"), std::string::npos) << c.name;
    EXPECT_TRUE(Checked(run, main_window::kRemote)) << c.name;
    EXPECT_TRUE(run.Has(" remoteColourCount=0 ")) << c.name;
    EXPECT_EQ(ServoCommand(), earlier) << c.name;
  }
}

TEST_F(RemoteConnectionTest, MovementLimitsAreSentAsTheyStand) {
  KnowRemoteFolder();
  const DriveOutput run = session.Run(Click(main_window::kValueSetUpper) + kRemoteSwitch +
                                      Type(main_window::ServoBox(2), "-32768") +
                                      Type(main_window::ServoBox(21), "32767") + kSend);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.Has("message")) << run.out;
  const auto bytes = ServoCommand();
  EXPECT_EQ(WordAt(bytes, 0), 10) << "changed values go at the configured speed";
  EXPECT_EQ(WordAt(bytes, 1), -32768);
  EXPECT_EQ(WordAt(bytes, 2), 1001) << "upper limit of ID3 as read";
  EXPECT_EQ(WordAt(bytes, 20), 32767);
  EXPECT_EQ(WordAt(bytes, 32), 50) << "the first changed send is red";
}

// A send that cannot write to the drive forgets the folder; the connection stays on, and the
// next start asks where the drive is.
// A send that cannot write ends the connection and forgets the remote folder; the colour it
// would have shown is still the next one's.
TEST_F(RemoteConnectionTest, AFailedSendEndsTheConnectionAndForgetsTheRemoteFolder) {
  KnowRemoteFolder();
  std::filesystem::create_directories(session.file("robot/ADDON/SERVO.LOG"));
  std::filesystem::create_directories(session.file("other/ADDON"));
  const DriveOutput run = session.Run(Type(main_window::ServoBox(2), "40") + kRemoteSwitch + kSend +
                                      kShowRemote + "doc\n" + kSend + "answer ok\nfile " +
                                      session.PathText("other/ADDON/REMOTE.LOG") + "\n" +
                                      kRemoteSwitch + kSend + "doc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string failed = Message(message::kRemoteWriteFailed);
  ASSERT_TRUE(run.Has(failed)) << run.out;
  EXPECT_EQ(run.out.find(failed), run.out.rfind(failed)) << run.out;
  EXPECT_FALSE(Checked(run, main_window::kRemote));
  EXPECT_FALSE(Enabled(run, main_window::kRemoteSend));
  EXPECT_FALSE(Enabled(run, main_window::kCapture));
  EXPECT_TRUE(run.Has(Ignored(kSend)));
  EXPECT_TRUE(run.Has(" remoteFolder=\"\" remoteColourCount=0 ")) << run.out;
  EXPECT_TRUE(run.Has(Message(message::kRemoteStarting) + "question okcancel ")) << run.out;
  EXPECT_NE(testing::ReadText(session.ini())
                .find("FOLDER_DIRECTORY=" + session.PathText("other") + testing::kSeparator + "\n"),
            std::string::npos);
  const auto sent = session.ReadBytes("other/ADDON/SERVO.LOG");
  ASSERT_EQ(sent.size(), 128u);
  EXPECT_EQ(WordAt(sent, 32), 50) << "red, the first colour";
  EXPECT_EQ(WordAt(sent, 33), 0);
  EXPECT_TRUE(run.Has(" remoteColourCount=1 ")) << run.out;
}

// A read that fails empties the boxes: nothing is left to send until the next start.
TEST_F(RemoteConnectionTest, AFailedReadDisablesTheSendOnly) {
  KnowRemoteFolder();
  // The file dialog takes only what is there: a folder in the file's place cannot be read.
  std::filesystem::create_directories(session.file("MISSING.XML"));
  const DriveOutput run = session.Run(kRemoteSwitch + "file " + session.PathText("MISSING.XML") +
                                      "\n" + Click(main_window::kReadStartup) + kShowRemote);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Message(message::kStartupReadFailed)));
  EXPECT_TRUE(Checked(run, main_window::kRemote));
  EXPECT_FALSE(Enabled(run, main_window::kRemoteSend));
  EXPECT_TRUE(Enabled(run, main_window::kCapture));
}

}  // namespace
}  // namespace zelvan
