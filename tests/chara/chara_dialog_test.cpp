// The character settings dialog through the main window's button, on the folder road.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara_dialog_script.h"
#include "support/editor_session.h"

namespace zelvan {
namespace {

using namespace testing::drive;
using testing::CheckedRadio;
using testing::DriveOutput;
using testing::Enabled;
using testing::kCharacterName;
using testing::kShowDialog;
using testing::Show;
using testing::Visible;
using Bytes = std::vector<std::uint8_t>;

// Each test writes its files through session and remembers one as the character file by writing an
// ini whose [FILE] CHARA entry holds that file's path.
class CharaFolderTest : public ::testing::Test {
 protected:
  std::string PathOf(std::string_view name) const { return session.PathText(name); }
  void Remember(std::string_view name) const {
    session.WriteIni("[FILE]\nCHARA=" + PathOf(name) + "\n");
  }

  testing::EditorSession session;
};

// The initial read shows the file remembered; the flag record relabels the first character's
// button and hides the other two, and the character record brings them back.
TEST_F(CharaFolderTest, EachRecordKindShowsItsOwnButtons) {
  // flag.log is remembered, so the opening read shows the flag record; the character file is then
  // chosen in the file dialog and read with the Read button.
  session.WriteBytes("flag.log", {0x00});
  session.WriteBytes(kCharacterName, {1, 0, 0, 0, 0, 0, 0, 0});
  Remember("flag.log");
  const DriveOutput run =
      session.Run(Click(main_window::kCharaSettings) + kShowDialog + "file " +
                  PathOf(kCharacterName) + "\n" + Click(chara::kRead) + kShowDialog);
  ASSERT_EQ(run.status, 0) << run.err;
  // The first radio button has the focus, as the first control that takes it.
  EXPECT_TRUE(run.Has(
      Opened(dialog::kChara) + "\"初期化設定ダイアログ\"\n" + Control(chara::kNotInitialised) +
      "text=\"未決定\" checked=1 enabled=1 visible=1 focus=1\n" + Control(chara::kInitialised) +
      "text=\"初期化済\" checked=0 enabled=1 visible=1 focus=0\n" + Control(chara::kNormal) +
      "text=\"ノーマル\" checked=0 enabled=1 visible=0 focus=0\n" + Control(chara::kCarefree) +
      "text=\"脳天気\" checked=0 enabled=1 visible=0 focus=0\n" + Control(chara::kWrite) +
      "text=\"書出し\" checked=0 enabled=1 visible=1 focus=0\n"))
      << run.out;
  // The file dialog is offered the remembered path as its name and answered with the character
  // file's path; the show lines after the read have the mischievous button checked and all four
  // character buttons visible.
  EXPECT_TRUE(run.Has(
      "file filter=\"初期化ﾌｧｲﾙ|性格.LOG;flag.log||\" name=\"" +
      testing::Shown(PathOf("flag.log")) + "\" ext=\"LOG\" folder=\"\" -> \"" +
      testing::Shown(PathOf(kCharacterName)) + "\"\n" + Control(chara::kNotDecided) +
      "text=\"未決定\" checked=0 enabled=1 visible=1 focus=0\n" + Control(chara::kMischievous) +
      "text=\"やんちゃ\" checked=1 enabled=1 visible=1 focus=0\n" + Control(chara::kNormal) +
      "text=\"ノーマル\" checked=0 enabled=1 visible=1 focus=0\n" + Control(chara::kCarefree) +
      "text=\"脳天気\" checked=0 enabled=1 visible=1 focus=0\n"))
      << run.out;
  EXPECT_FALSE(run.Has("message"));
  // A good read replaces the remembered path in the ini.
  EXPECT_EQ(testing::ReadText(session.ini()), "[FILE]\nCHARA=" + PathOf(kCharacterName) + "\n");
}

// Each file is read with "読込み" after a good one, then written back as shown.
TEST_F(CharaFolderTest, ReadsAndWritesBackEachRecord) {
  // What a not-decided record is written back as: the flag byte and every other byte become 0.
  const Bytes zeros(8, 0);
  const struct {
    const char* what;
    Bytes file;
    int checked;         // the radio the file shows; 0 when it is refused
    std::string choose;  // clicks before "書出し"
    Bytes written;       // the file after "書出し"
  } cases[] = {
      {"flag 0, initialised chosen",
       {0x00},
       chara::kNotInitialised,
       Click(chara::kInitialised),
       {0x01}},
      {"flag 1 as it was", {0x01}, chara::kInitialised, "", {0x01}},
      {"flag 1, not initialised chosen",
       {0x01},
       chara::kInitialised,
       Click(chara::kNotInitialised),
       {0x00}},
      {"not decided whatever byte 1 holds",
       {0, 2, 7, 7, 7, 7, 7, 7},
       chara::kNotDecided,
       "",
       zeros},
      {"any decided flag reads as decided",
       {5, 2, 7, 7, 7, 7, 7, 7},
       chara::kCarefree,
       "",
       {1, 2, 0, 0, 0, 0, 0, 0}},
      {"mischievous to normal",
       {1, 0, 0, 0, 0, 0, 0, 0},
       chara::kMischievous,
       Click(chara::kNormal),
       {1, 1, 0, 0, 0, 0, 0, 0}},
      {"normal to not decided",
       {1, 1, 0, 0, 0, 0, 0, 0},
       chara::kNormal,
       Click(chara::kNotDecided),
       zeros},
      {"not decided to mischievous",
       {0, 0, 0, 0, 0, 0, 0, 0},
       chara::kNotDecided,
       Click(chara::kMischievous),
       {1, 0, 0, 0, 0, 0, 0, 0}},
      // Only the record is read, and only the record is written back.
      {"longer file",
       {1, 1, 0, 0, 0, 0, 0, 0, 9, 9, 9},
       chara::kNormal,
       "",
       {1, 1, 0, 0, 0, 0, 0, 0}},
      {"empty", {}, 0, "", {}},
      {"2 bytes", {0, 0}, 0, "", {0, 0}},
      {"7 bytes", {1, 1, 0, 0, 0, 0, 0}, 0, "", {1, 1, 0, 0, 0, 0, 0}},
      {"flag 2", {0x02}, 0, "", {0x02}},
      {"character 3", {1, 3, 0, 0, 0, 0, 0, 0}, 0, "", {1, 3, 0, 0, 0, 0, 0, 0}},
  };
  // A good carefree record read first in each run, so a refused file can be seen to leave the
  // buttons on carefree and the ini on good.LOG.
  const Bytes good = {1, 2, 0, 0, 0, 0, 0, 0};
  // Both files and the ini are rewritten for each case, so no case sees what an earlier one wrote.
  for (const auto& c : cases) {
    session.WriteBytes("good.LOG", good);
    session.WriteBytes(kCharacterName, c.file);
    Remember("good.LOG");
    // The dialog opens on good.LOG, the case's file is chosen and read, the buttons are shown, and
    // the case's clicks come before the write.
    const DriveOutput run =
        session.Run(Click(main_window::kCharaSettings) + "file " + PathOf(kCharacterName) + "\n" +
                    Click(chara::kRead) + kShowDialog + c.choose + Click(chara::kWrite));
    ASSERT_EQ(run.status, 0) << c.what << "\n" << run.err;
    // An accepted record: the "any decided flag" case, {5, 2, 7, ...}, shows carefree and writes
    // back {1, 2, 0, ...}, so the flag byte becomes 1 and the bytes after the character byte
    // become 0.
    if (c.checked != 0) {
      EXPECT_EQ(CheckedRadio(run), c.checked) << c.what;
      EXPECT_TRUE(run.Has(Message(message::kCharaWritten) +
                          "exclamation ok \"初期化設定ファイルの書出しに成功しました\" -> ok\n" +
                          Ended(dialog::kChara) + "ok\n"))
          << c.what << "\n"
          << run.out;
    } else {
      EXPECT_TRUE(run.Has(Message(message::kWrongCharaFile) +
                          "exclamation ok \"初期化設定ファイルが間違っています\""))
          << c.what << "\n"
          << run.out;
      EXPECT_EQ(CheckedRadio(run), chara::kCarefree)
          << "the buttons keep the good file's value: " << c.what;
      // A refused file leaves nothing to write: the write would put a record of the wrong
      // size or kind over the robot's file.
      EXPECT_FALSE(Enabled(run, chara::kWrite)) << c.what;
      EXPECT_TRUE(run.Has(Ignored(Click(chara::kWrite)))) << c.what;
      EXPECT_EQ(testing::ReadText(session.ini()), "[FILE]\nCHARA=" + PathOf("good.LOG") + "\n")
          << c.what;
    }
    // A refused file is left byte for byte as it was, since the write is ignored.
    EXPECT_EQ(session.ReadBytes(kCharacterName), c.written) << c.what;
    // good.LOG is only read, never written.
    EXPECT_EQ(session.ReadBytes("good.LOG"), good) << c.what;
  }
}

TEST_F(CharaFolderTest, AFileThatCannotBeReadIsReportedAndDisablesTheWrite) {
  session.WriteBytes("flag.log", {0x01});
  Remember("flag.log");
  // The dialog takes only what is there: a folder in the file's place cannot be read.
  std::filesystem::create_directories(session.file("GONE.LOG"));
  const DriveOutput run =
      session.Run(Click(main_window::kCharaSettings) + "file " + PathOf("GONE.LOG") + "\n" +
                  Click(chara::kRead) + kShowDialog + "doc\n" + Click(chara::kWrite));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Message(message::kCharaReadFailed) +
                      "exclamation ok \"初期化設定ファイル読込みに失敗しました\""));
  EXPECT_EQ(CheckedRadio(run), chara::kInitialised);
  EXPECT_FALSE(Enabled(run, chara::kWrite));
  // After the failed read the path names GONE.LOG while the length stays at flag.log's one byte,
  // and the write stays disabled.
  EXPECT_TRUE(run.Has("charaPath=\"" + testing::Shown(PathOf("GONE.LOG")) + "\" charaLength=1 "));
  EXPECT_TRUE(run.Has(Ignored(Click(chara::kWrite))));
  // Nothing was written into the folder standing in the file's place.
  EXPECT_TRUE(std::filesystem::is_empty(session.file("GONE.LOG")));
}

TEST_F(CharaFolderTest, CancelledFileDialogChangesNothing) {
  session.WriteBytes("flag.log", {0x01});
  Remember("flag.log");
  // "file cancel" answers the file dialog with a cancel, so Read has nothing new to read.
  const DriveOutput run = session.Run(Click(main_window::kCharaSettings) + "file cancel\n" +
                                      Click(chara::kRead) + kShowDialog + "doc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.Has("message"));
  // The flag record read at opening stays: initialised checked, the write enabled, the character
  // buttons hidden and the path still flag.log.
  EXPECT_EQ(CheckedRadio(run), chara::kInitialised);
  EXPECT_TRUE(Enabled(run, chara::kWrite));
  EXPECT_FALSE(Visible(run, chara::kNormal));
  EXPECT_TRUE(run.Has("charaPath=\"" + testing::Shown(PathOf("flag.log")) + "\" charaLength=1 "));
}

TEST_F(CharaFolderTest, InitialRead) {
  // Three bytes is too short for a character record and too long for a flag record, so the
  // remembered short.LOG is refused.
  session.WriteBytes("short.LOG", {1, 1, 0});
  const struct {
    const char* what;
    std::string ini;
    std::string message;  // empty: none
    std::string iniAfter;
  } cases[] = {
      // Nothing remembered: no file is touched and nothing can be written.
      {"nothing remembered", "[FILE]\nPATH=\n", "", "[FILE]\nPATH=\n"},
      {"remembered file gone", "[FILE]\nCHARA=" + PathOf("GONE.LOG") + "\n", "",
       "[FILE]\nCHARA=" + PathOf("GONE.LOG") + "\n"},
      // A remembered file that is refused is forgotten.
      {"remembered file refused", "[FILE]\nCHARA=" + PathOf("short.LOG") + "\n",
       Message(message::kWrongCharaFile), "[FILE]\nCHARA=\n"},
  };
  // Each case only opens the dialog, so the write click that follows must be ignored in all three.
  for (const auto& c : cases) {
    session.WriteIni(c.ini);
    const DriveOutput run = session.Run(Click(main_window::kCharaSettings) + kShowDialog + "doc\n" +
                                        Click(chara::kWrite));
    ASSERT_EQ(run.status, 0) << c.what << "\n" << run.err;
    if (c.message.empty()) {
      EXPECT_FALSE(run.Has("message")) << c.what;
    } else {
      EXPECT_TRUE(run.Has(c.message)) << c.what;
    }
    EXPECT_EQ(CheckedRadio(run), 0) << c.what;
    EXPECT_FALSE(Enabled(run, chara::kWrite)) << c.what;
    EXPECT_TRUE(run.Has(Ignored(Click(chara::kWrite)))) << c.what;
    EXPECT_EQ(testing::ReadText(session.ini()), c.iniAfter) << c.what;
  }
  // The refused file is left as it was, and the gone file is never created by the attempt.
  EXPECT_EQ(session.ReadBytes("short.LOG"), (Bytes{1, 1, 0}));
  EXPECT_FALSE(std::filesystem::exists(session.file("GONE.LOG")));
}

// The path stays in the document: a second opening starts from the file read in the first.
TEST_F(CharaFolderTest, SecondOpeningStartsFromTheFileRead) {
  session.WriteBytes("a.LOG", {0x01});
  // An empty ini remembers nothing, so the second opening can only find a.LOG through the
  // document.
  session.WriteIni("");
  const DriveOutput run = session.Run(Click(main_window::kCharaSettings) + "file " +
                                      PathOf("a.LOG") + "\n" + Click(chara::kRead) + "close\n" +
                                      Click(main_window::kCharaSettings) + kShowDialog);
  ASSERT_EQ(run.status, 0) << run.err;
  // Closing the dialog with "close" ends it with cancel before it opens again.
  EXPECT_TRUE(run.Has(Ended(dialog::kChara) + "cancel\n" + Opened(dialog::kChara)));
  EXPECT_EQ(CheckedRadio(run), chara::kInitialised);
  EXPECT_TRUE(Enabled(run, chara::kWrite));
}

}  // namespace
}  // namespace zelvan
