// The main window's opening, its modified rule and its close procedure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/editor_session.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using namespace testing::drive;
using testing::DriveOutput;

// Each test gets its own session; original holds the bytes UseGoodFile wrote, so FileUnchanged
// only means something after UseGoodFile has run, since original starts empty.
class MainWindowTest : public ::testing::Test {
 protected:
  // Writes a freshly made start-up file, keeps its bytes for later comparison, and makes it the
  // session's start-up file, so runs open with a file that can be written back.
  void UseGoodFile() {
    original = testing::MakeStartupXml();
    session.WriteBytes("STARTUP.XML", original);
    session.UseStartupFile("STARTUP.XML");
  }
  bool FileUnchanged() const { return session.ReadBytes("STARTUP.XML") == original; }

  testing::EditorSession session;
  std::vector<std::uint8_t> original;
};

// The ini holds a comment line and an extra key around a path to a file that does not exist;
// opening must say nothing, leave every button that needs a read disabled, and rewrite only the
// PATH value.
TEST_F(MainWindowTest, StoredPathWhoseFileIsGoneIsForgottenQuietly) {
  session.WriteIni("; mine\n[FILE]\nPATH=" + session.PathText("GONE.XML") + "\nCHARA=x\n");
  // The buttons that need a file read, the card or a remote connection.
  const int buttons[] = {main_window::kWriteStartup, main_window::kRemoteSend,
                         main_window::kCapture, main_window::kImportValues,
                         main_window::kStartProgram};
  // Showing each control before the doc line puts its state line in the output for ShownLine to
  // find.
  std::string script = Show(main_window::kAttenuator);
  for (int button : buttons) script += Show(button);
  const DriveOutput run = session.Run(script + "doc\nclose\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.Has("message"));
  EXPECT_TRUE(run.Has(Control(main_window::kAttenuator) + "text=\"\""));
  for (int button : buttons) {
    // The spaces around enabled=0 keep it from matching inside another field of the control line.
    EXPECT_NE(testing::ShownLine(run, button).find(" enabled=0 "), std::string::npos) << button;
  }
  EXPECT_TRUE(run.Has("doc modified=0 valueSet=0 checkRange=1 useFlashAir=0 startupPath=\"\""));
  EXPECT_TRUE(run.Has(Ended(dialog::kMainWindow) + "cancel\nexit\n"));
  // The comment line and CHARA survive; PATH is kept as a key with an empty value, not removed.
  EXPECT_EQ(testing::ReadText(session.ini()), "; mine\n[FILE]\nPATH=\nCHARA=x\n");
}

#ifndef _WIN32
// A folder's name on Linux is bytes in no particular encoding (0xB1 alone is no UTF-8, and CP932
// would read it as "ｱ"). A file chosen in such a folder is opened again at the next start, and
// its path stays stored.
TEST_F(MainWindowTest, FileInAFolderNamedInNoEncodingIsFoundAfterARestart) {
  // The folder name is the one raw byte 0xB1, relative to the session's own folder.
  const std::string name = "\xB1/STARTUP.XML";
  std::filesystem::create_directory(session.file("\xB1"));
  session.WriteBytes(name, testing::MakeStartupXml());
  // An empty ini means the first run has no stored path, so the path comes only from the file
  // dialog answer.
  session.WriteIni("");
  const DriveOutput chosen = session.Run("file " + session.PathText(name) + "\n" +
                                         Click(main_window::kReadStartup) + "close\n");
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  // The stored path must be byte for byte what PathText gives, with no re-encoding of the folder
  // name.
  const std::string stored = "[FILE]\nPATH=" + session.PathText(name) + "\n";
  EXPECT_EQ(testing::ReadText(session.ini()), stored);

  // The second Run starts from the ini the first left behind; no message means the file was found
  // and read again.
  const DriveOutput restarted = session.Run("doc\nclose\n");
  ASSERT_EQ(restarted.status, 0) << restarted.err;
  EXPECT_FALSE(restarted.Has("message")) << restarted.out;
  EXPECT_TRUE(restarted.Has("startupPath=" + headless::Quote(session.PathText(name))))
      << restarted.out;
  EXPECT_EQ(testing::ReadText(session.ini()), stored);
}
#endif

// Each action runs from the same good file: the doc line before it must show modified=0 and a
// later one modified=1. Typing x into servo 21, which is no number, still counts as a change.
TEST_F(MainWindowTest, EveryValueBoxChangeMarksTheDocumentModified) {
  UseGoodFile();
  for (const std::string& action :
       {Type(main_window::ServoBox(2), "36"), Type(main_window::kAttenuator, "4"),
        SpinUp(main_window::ServoSpin(2)), "answer yes\n" + Click(main_window::kRestoreStandard),
        Type(main_window::ServoBox(21), "x")}) {
    const DriveOutput run = session.Run("doc\n" + action + "doc\n");
    const auto before = run.out.find("doc modified=0 ");
    const auto after = run.out.find("doc modified=1 ");
    ASSERT_NE(before, std::string::npos) << action << "\n" << run.out;
    ASSERT_NE(after, std::string::npos) << action << "\n" << run.out;
    EXPECT_LT(before, after) << action;
  }
}

// Emptied boxes hold no value to save: a failed read leaves nothing to ask about.
TEST_F(MainWindowTest, AFailedReadLeavesNothingModified) {
  UseGoodFile();
  // The file dialog takes only what is there: a folder in the file's place cannot be read.
  std::filesystem::create_directories(session.file("MISSING.XML"));
  // Typing 40 first makes the document modified; the failed read that follows must clear that,
  // which the doc line right after the read message checks.
  const DriveOutput failed =
      session.Run(Type(main_window::ServoBox(2), "40") + "file " + session.PathText("MISSING.XML") +
                  "\n" + Click(main_window::kReadStartup) + "doc\nclose\n");
  EXPECT_TRUE(failed.Has(Message(message::kStartupReadFailed) +
                         "exclamation ok \"設定ファイル読込みに失敗しました\" -> ok\n"
                         "doc modified=0 "))
      << failed.out;
  // Nothing is modified after the failed read, so close ends the window without the save question.
  EXPECT_TRUE(failed.out.ends_with(Ended(dialog::kMainWindow) + "cancel\nexit\n"))
      << "closing asks nothing";
  EXPECT_TRUE(FileUnchanged());
}

TEST_F(MainWindowTest, CloseQuestionAfterTyping) {
  UseGoodFile();
  const std::string typed = Type(main_window::ServoBox(2), "40");
  // The Show after close runs only if cancel kept the window open, and proves the typed 40 is
  // still there.
  const DriveOutput cancel =
      session.Run(typed + "answer cancel\nclose\n" + Show(main_window::ServoBox(2)));
  EXPECT_TRUE(cancel.Has(Message(message::kAskSaveChanges) +
                         "question yesnocancel \"値が変更されています。\\n設定ファイル"
                         "に書出しますか？\\nいいえを答えると変更した値が破棄されます。\" -> "
                         "cancel\n" +
                         Control(main_window::ServoBox(2)) + "text=\"40\""));
  EXPECT_FALSE(cancel.Has("exit"));

  // Answering no leaves the file as it was and exits.
  const DriveOutput no = session.Run(typed + "answer no\nclose\n");
  EXPECT_TRUE(no.Has("-> no\n" + Ended(dialog::kMainWindow) + "cancel\nexit\n"));
  EXPECT_TRUE(FileUnchanged());

  // Answering yes writes first, reports success, then exits, so the file's bytes now differ.
  const DriveOutput yes = session.Run(typed + "answer yes\nclose\n");
  EXPECT_TRUE(yes.Has("-> yes\n" + Message(message::kStartupWritten) +
                      "exclamation ok \"設定ファイルの書出しに成功しました\" -> ok\n" +
                      Ended(dialog::kMainWindow) + "cancel\nexit\n"));
  EXPECT_FALSE(FileUnchanged());
}

// Yes to the close question asks for the values to be saved: when that fails, the window
// stays open rather than throwing them away.
TEST_F(MainWindowTest, CloseWithAFailingWriteStaysOpen) {
  UseGoodFile();
  const int box = main_window::ServoBox(3);
  // abc is no decimal, so the yes answer's write fails: the message is shown, focus returns to the
  // box with abc still in it, and the save question comes back at the next close. Answering no
  // there exits without writing.
  const DriveOutput run =
      session.Run(Type(box, "abc") + "answer yes\nclose\n" + Show(box) + "answer no\nclose\n");
  EXPECT_TRUE(run.Has("-> yes\n" + Message(message::kNotDecimal) +
                      "exclamation ok \"値は10進数で指定してください\" -> ok\n" + Control(box) +
                      "text=\"abc\" checked=0 enabled=1 visible=1 focus=1\n" +
                      Message(message::kAskSaveChanges)));
  EXPECT_TRUE(run.Has("-> no\n" + Ended(dialog::kMainWindow) + "cancel\nexit\n"));
  EXPECT_TRUE(FileUnchanged());
}

// Until a file has been read in this run, the image is no copy of any file and is never
// written.
TEST_F(MainWindowTest, NothingIsWrittenBeforeAFileWasRead) {
  // FLASH_AIR=0 keeps writes on the folder road, and with no stored path nothing has been read.
  session.WriteIni("[REMOTE]\nFLASH_AIR=0\n");
  // The attenuator and every servo box get valid values, so the refused write can only be due to
  // no file having been read.
  std::string script = Type(main_window::kAttenuator, "3");
  for (int servo = main_window::kFirstServo; servo <= main_window::kLastServo; ++servo) {
    script += Type(main_window::ServoBox(servo), "0");
  }
  // The first close, answered yes, is refused and the save question is asked again; the second,
  // answered no, exits.
  const DriveOutput run = session.Run(script + "answer yes\nclose\nanswer no\nclose\n");
  EXPECT_TRUE(run.Has("-> yes\n" + Message(message::kStartupWriteFailed) +
                      "exclamation ok \"設定ファイルに書出し失敗しました\" -> ok\n" +
                      Message(message::kAskSaveChanges)));
  EXPECT_TRUE(run.Has("exit\n"));
}

// With no ini at all, origin correction and range limit start checked, FlashAir unchecked, closing
// asks nothing, and no ini file is created.
TEST_F(MainWindowTest, OpeningWithoutAConfigurationAsksNothingOnClose) {
  const DriveOutput run =
      session.Run(Show(main_window::kValueSetOrigin) + Show(main_window::kCheckRange) +
                  Show(main_window::kFlashAir) + "close\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.Has(Control(main_window::kValueSetOrigin) + "text=\"原点補正値\" checked=1"));
  EXPECT_TRUE(run.Has(Control(main_window::kCheckRange) + "text=\"変更範囲制限\" checked=1"));
  EXPECT_TRUE(run.Has(Control(main_window::kFlashAir) + "text=\"FlashAir\" checked=0"));
  EXPECT_FALSE(run.Has("message"));
  EXPECT_FALSE(std::filesystem::exists(session.ini()));
}

// FOLDER_DIRECTORY points at robot/, whose ADDON folder exists. The first close must not create
// SERVO.LOG; once 128 bytes of 7 are there, the next close turns them into 128 zero bytes.
TEST_F(MainWindowTest, ClosingResetsAnExistingLocalServoLogOnly) {
  std::filesystem::create_directories(session.file("robot/ADDON"));
  session.WriteIni("[REMOTE]\nFOLDER_DIRECTORY=" + session.PathText("robot/") + "\n");
  session.Run("close\n");
  EXPECT_FALSE(std::filesystem::exists(session.file("robot/ADDON/SERVO.LOG")))
      << "no servo log is created";
  session.WriteBytes("robot/ADDON/SERVO.LOG", std::vector<std::uint8_t>(128, 7));
  session.Run("close\n");
  EXPECT_EQ(session.ReadBytes("robot/ADDON/SERVO.LOG"), std::vector<std::uint8_t>(128, 0));
}

}  // namespace
}  // namespace zelvan
