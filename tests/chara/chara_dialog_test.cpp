// The character settings dialog through the main window's button, on the folder road and
// against the fake card on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/fake_card_process.h"
#include "support/editor_session.h"

namespace zelvan {
namespace {

using card::testing::FakeCardProcess;
using testing::DriveOutput;
using testing::ShownLine;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kCharacterName = "性格.LOG";

std::string Show(std::initializer_list<int> ids) {
  std::string script;
  for (int id : ids) script += "show " + std::to_string(id) + "\n";
  return script;
}
const std::string kShowDialog = Show({1002, 1003, 1004, 1005, 5});

// Which of the four radio buttons the last show lines had checked; 0 when none.
int CheckedRadio(const DriveOutput& run) {
  int checked = 0;
  for (int id : {1002, 1003, 1004, 1005}) {
    if (ShownLine(run, id).find(" checked=1 ") != std::string::npos) {
      if (checked != 0) return -1;
      checked = id;
    }
  }
  return checked;
}
bool Enabled(const DriveOutput& run, int id) {
  return ShownLine(run, id).find(" enabled=1 ") != std::string::npos;
}
bool Visible(const DriveOutput& run, int id) {
  return ShownLine(run, id).find(" visible=1 ") != std::string::npos;
}

class CharaFolderTest : public ::testing::Test {
 protected:
  std::string PathOf(std::string_view name) const { return session.file(name).string(); }
  void Remember(std::string_view name) const {
    session.WriteIni("[FILE]\nCHARA=" + PathOf(name) + "\n");
  }

  testing::EditorSession session;
};

// The initial read shows the file remembered; the flag record relabels the first character's
// button and hides the other two, and the character record brings them back.
TEST_F(CharaFolderTest, EachRecordKindShowsItsOwnButtons) {
  session.WriteBytes("flag.log", {0x00});
  session.WriteBytes(kCharacterName, {1, 0, 0, 0, 0, 0, 0, 0});
  Remember("flag.log");
  const DriveOutput run = session.Run("click 7\n" + kShowDialog + "file " + PathOf(kCharacterName) +
                                      "\nclick 4\n" + kShowDialog);
  ASSERT_EQ(run.status, 0) << run.err;
  // The first radio button has the focus, as the first control that takes it.
  EXPECT_TRUE(
      run.Has("open 129 \"初期化設定ダイアログ\"\n"
              "control 1002 text=\"未決定\" checked=1 enabled=1 visible=1 focus=1\n"
              "control 1003 text=\"初期化済\" checked=0 enabled=1 visible=1 focus=0\n"
              "control 1004 text=\"ノーマル\" checked=0 enabled=1 visible=0 focus=0\n"
              "control 1005 text=\"脳天気\" checked=0 enabled=1 visible=0 focus=0\n"
              "control 5 text=\"書出し\" checked=0 enabled=1 visible=1 focus=0\n"))
      << run.out;
  EXPECT_TRUE(run.Has("file filter=\"初期化ﾌｧｲﾙ|性格.LOG;flag.log||\" name=\"" +
                      PathOf("flag.log") + "\" ext=\"LOG\" folder=\"\" -> \"" +
                      PathOf(kCharacterName) +
                      "\"\n"
                      "control 1002 text=\"未決定\" checked=0 enabled=1 visible=1 focus=0\n"
                      "control 1003 text=\"やんちゃ\" checked=1 enabled=1 visible=1 focus=0\n"
                      "control 1004 text=\"ノーマル\" checked=0 enabled=1 visible=1 focus=0\n"
                      "control 1005 text=\"脳天気\" checked=0 enabled=1 visible=1 focus=0\n"))
      << run.out;
  EXPECT_FALSE(run.Has("message"));
  EXPECT_EQ(testing::ReadText(session.ini()), "[FILE]\nCHARA=" + PathOf(kCharacterName) + "\n");
}

// Each file is read with "読込み" after a good one, then written back as shown.
TEST_F(CharaFolderTest, ReadsAndWritesBackEachRecord) {
  const Bytes zeros(8, 0);
  const struct {
    const char* what;
    Bytes file;
    int checked;         // the radio the file shows; 0 when it is refused
    std::string choose;  // clicks before "書出し"
    Bytes written;       // the file after "書出し"
  } cases[] = {
      {"flag 0, initialised chosen", {0x00}, 1002, "click 1003\n", {0x01}},
      {"flag 1 as it was", {0x01}, 1003, "", {0x01}},
      {"flag 1, not initialised chosen", {0x01}, 1003, "click 1002\n", {0x00}},
      {"not decided whatever byte 1 holds", {0, 2, 7, 7, 7, 7, 7, 7}, 1002, "", zeros},
      {"any decided flag reads as decided",
       {5, 2, 7, 7, 7, 7, 7, 7},
       1005,
       "",
       {1, 2, 0, 0, 0, 0, 0, 0}},
      {"mischievous to normal",
       {1, 0, 0, 0, 0, 0, 0, 0},
       1003,
       "click 1004\n",
       {1, 1, 0, 0, 0, 0, 0, 0}},
      {"normal to not decided", {1, 1, 0, 0, 0, 0, 0, 0}, 1004, "click 1002\n", zeros},
      {"not decided to mischievous",
       {0, 0, 0, 0, 0, 0, 0, 0},
       1002,
       "click 1003\n",
       {1, 0, 0, 0, 0, 0, 0, 0}},
      // Only the record is read, and only the record is written back.
      {"longer file", {1, 1, 0, 0, 0, 0, 0, 0, 9, 9, 9}, 1004, "", {1, 1, 0, 0, 0, 0, 0, 0}},
      {"empty", {}, 0, "", {}},
      {"2 bytes", {0, 0}, 0, "", {0, 0}},
      {"7 bytes", {1, 1, 0, 0, 0, 0, 0}, 0, "", {1, 1, 0, 0, 0, 0, 0}},
      {"flag 2", {0x02}, 0, "", {0x02}},
      {"character 3", {1, 3, 0, 0, 0, 0, 0, 0}, 0, "", {1, 3, 0, 0, 0, 0, 0, 0}},
  };
  const Bytes good = {1, 2, 0, 0, 0, 0, 0, 0};
  for (const auto& c : cases) {
    session.WriteBytes("good.LOG", good);
    session.WriteBytes(kCharacterName, c.file);
    Remember("good.LOG");
    const DriveOutput run = session.Run("click 7\nfile " + PathOf(kCharacterName) + "\nclick 4\n" +
                                        kShowDialog + c.choose + "click 5\n");
    ASSERT_EQ(run.status, 0) << c.what << "\n" << run.err;
    if (c.checked != 0) {
      EXPECT_EQ(CheckedRadio(run), c.checked) << c.what;
      EXPECT_TRUE(
          run.Has("message 114 exclamation ok \"初期化設定ファイルの書出しに成功しました\" "
                  "-> ok\nend 129 ok\n"))
          << c.what << "\n"
          << run.out;
    } else {
      EXPECT_TRUE(run.Has("message 111 exclamation ok \"初期化設定ファイルが間違っています\""))
          << c.what << "\n"
          << run.out;
      EXPECT_EQ(CheckedRadio(run), 1005) << "the buttons keep the good file's value: " << c.what;
      // A refused file leaves nothing to write: the write would put a record of the wrong
      // size or kind over the robot's file.
      EXPECT_FALSE(Enabled(run, 5)) << c.what;
      EXPECT_TRUE(run.Has("ignored click 5")) << c.what;
      EXPECT_EQ(testing::ReadText(session.ini()), "[FILE]\nCHARA=" + PathOf("good.LOG") + "\n")
          << c.what;
    }
    EXPECT_EQ(session.ReadBytes(kCharacterName), c.written) << c.what;
    EXPECT_EQ(session.ReadBytes("good.LOG"), good) << c.what;
  }
}

TEST_F(CharaFolderTest, AFileThatCannotBeReadIsReportedAndDisablesTheWrite) {
  session.WriteBytes("flag.log", {0x01});
  Remember("flag.log");
  const DriveOutput run = session.Run("click 7\nfile " + PathOf("GONE.LOG") + "\nclick 4\n" +
                                      kShowDialog + "doc\nclick 5\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has("message 112 exclamation ok \"初期化設定ファイル読込みに失敗しました\""));
  EXPECT_EQ(CheckedRadio(run), 1003);
  EXPECT_FALSE(Enabled(run, 5));
  EXPECT_TRUE(run.Has("charaPath=\"" + PathOf("GONE.LOG") + "\" charaLength=1 "));
  EXPECT_TRUE(run.Has("ignored click 5"));
  EXPECT_FALSE(std::filesystem::exists(session.file("GONE.LOG")));
}

TEST_F(CharaFolderTest, CancelledFileDialogChangesNothing) {
  session.WriteBytes("flag.log", {0x01});
  Remember("flag.log");
  const DriveOutput run = session.Run("click 7\nfile cancel\nclick 4\n" + kShowDialog + "doc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.Has("message"));
  EXPECT_EQ(CheckedRadio(run), 1003);
  EXPECT_TRUE(Enabled(run, 5));
  EXPECT_FALSE(Visible(run, 1004));
  EXPECT_TRUE(run.Has("charaPath=\"" + PathOf("flag.log") + "\" charaLength=1 "));
}

TEST_F(CharaFolderTest, InitialRead) {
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
      {"remembered file refused", "[FILE]\nCHARA=" + PathOf("short.LOG") + "\n", "message 111 ",
       "[FILE]\nCHARA=\n"},
  };
  for (const auto& c : cases) {
    session.WriteIni(c.ini);
    const DriveOutput run = session.Run("click 7\n" + kShowDialog + "doc\nclick 5\n");
    ASSERT_EQ(run.status, 0) << c.what << "\n" << run.err;
    if (c.message.empty()) {
      EXPECT_FALSE(run.Has("message")) << c.what;
    } else {
      EXPECT_TRUE(run.Has(c.message)) << c.what;
    }
    EXPECT_EQ(CheckedRadio(run), 0) << c.what;
    EXPECT_FALSE(Enabled(run, 5)) << c.what;
    EXPECT_TRUE(run.Has("ignored click 5")) << c.what;
    EXPECT_EQ(testing::ReadText(session.ini()), c.iniAfter) << c.what;
  }
  EXPECT_EQ(session.ReadBytes("short.LOG"), (Bytes{1, 1, 0}));
  EXPECT_FALSE(std::filesystem::exists(session.file("GONE.LOG")));
}

// The path stays in the document: a second opening starts from the file read in the first.
TEST_F(CharaFolderTest, SecondOpeningStartsFromTheFileRead) {
  session.WriteBytes("a.LOG", {0x01});
  session.WriteIni("");
  const DriveOutput run =
      session.Run("click 7\nfile " + PathOf("a.LOG") + "\nclick 4\nclose\nclick 7\n" + kShowDialog);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has("end 129 cancel\nopen 129"));
  EXPECT_EQ(CheckedRadio(run), 1003);
  EXPECT_TRUE(Enabled(run, 5));
}

// The card: "性格.LOG" at the root, or "flag.log" in its place.
class CharaCardTest : public ::testing::Test {
 protected:
  void StartCard(std::vector<std::string> misbehaviours = {}) {
    card.emplace(std::move(misbehaviours));
    ASSERT_TRUE(card->running());
    session.SetCardHost(card->HostAndPort());
    session.WriteIni("[FILE]\nCHARA=/somewhere/性格.LOG\n[REMOTE]\nFLASH_AIR=1\n");
  }
  void Put(std::string_view name, const Bytes& bytes) const {
    card->PutFile(name, std::string(bytes.begin(), bytes.end()));
  }
  std::optional<Bytes> Stored(std::string_view name) const {
    const auto text = card->StoredFile(name);
    if (!text) return std::nullopt;
    return Bytes(text->begin(), text->end());
  }
  // The requests of the character dialog: the main window's read of STARTUP.XML left out.
  std::vector<card::testing::WireRequest> Requests() const {
    std::vector<card::testing::WireRequest> requests;
    for (auto& request : card->Requests()) {
      if (request.RequestLine() != "GET /STARTUP.XML HTTP/1.1") requests.push_back(request);
    }
    return requests;
  }
  std::vector<std::string> RequestLines() const {
    std::vector<std::string> lines;
    for (const auto& request : Requests()) lines.push_back(request.RequestLine());
    return lines;
  }

  std::optional<FakeCardProcess> card;
  testing::EditorSession session;
};

constexpr std::string_view kCharacterGet = "GET /%E6%80%A7%E6%A0%BC%2E%4C%4F%47 HTTP/1.1";
constexpr std::string_view kFlagGet = "GET /flag.log HTTP/1.1";

TEST_F(CharaCardTest, ReadsAndWritesTheCharacterFileAtTheRoot) {
  StartCard();
  // Longer than a record: its first 8 bytes are the record, and only they are written back.
  Put(kCharacterName, {1, 1, 0, 0, 0, 0, 0, 0, 9, 9});
  const DriveOutput run = session.Run("click 7\n" + kShowDialog + "click 1005\nclick 5\ndoc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(CheckedRadio(run), 1004);
  EXPECT_TRUE(
      run.Has("message 114 exclamation ok \"初期化設定ファイルの書出しに成功しました\" "
              "-> ok\nend 129 ok\n"));
  EXPECT_EQ(Stored(kCharacterName), (Bytes{1, 2, 0, 0, 0, 0, 0, 0}));
  const auto lines = RequestLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], kCharacterGet);
  EXPECT_TRUE(lines[1].starts_with("GET /upload.cgi?WRITEPROTECT=OFF&UPDIR=/&FTIME=0x"));
  EXPECT_EQ(lines[2], "POST /upload.cgi HTTP/1.1");
  EXPECT_NE(Requests()[2].body.find("filename=\"性格.LOG\""), std::string::npos);
  // The folder road's remembered file is no business of the card road.
  EXPECT_TRUE(run.Has("charaPath=\"\" charaLength=8 "));
  EXPECT_EQ(testing::ReadText(session.ini()),
            "[FILE]\nCHARA=/somewhere/性格.LOG\n[REMOTE]\nFLASH_AIR=1\n");
}

TEST_F(CharaCardTest, ACharacterFileWithoutAFlagValueGivesWayToTheFlagFile) {
  for (std::uint8_t first : {2, 0xFF}) {
    StartCard();
    Put(kCharacterName, {first, 0, 0, 0, 0, 0, 0, 0});
    Put("flag.log", {0x00});
    const DriveOutput run = session.Run("click 7\n" + kShowDialog + "click 1003\nclick 5\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(CheckedRadio(run), 1002) << int{first};
    EXPECT_FALSE(Visible(run, 1004)) << int{first};
    EXPECT_EQ(Stored("flag.log"), Bytes{0x01}) << int{first};
    EXPECT_EQ(Stored(kCharacterName), (Bytes{first, 0, 0, 0, 0, 0, 0, 0})) << int{first};
    const auto lines = RequestLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], kCharacterGet);
    EXPECT_EQ(lines[1], kFlagGet);
  }
}

// A card without the files passes silently at opening, as a remembered file that is gone, and
// says so when the user asks; a file that is there but wrong is refused either way.
TEST_F(CharaCardTest, FilesMissingOrWrong) {
  const struct {
    const char* what;
    std::optional<Bytes> character;
    std::optional<Bytes> flag;
    std::string atOpening;  // empty: no message
    std::string asked;
  } cases[] = {
      {"neither file", std::nullopt, std::nullopt, "", "message 112 "},
      {"empty files", Bytes{}, Bytes{}, "", "message 112 "},
      {"a character file without a flag value", Bytes{3, 0, 0, 0, 0, 0, 0, 0}, std::nullopt, "",
       "message 111 "},
      {"a character file of 7 bytes", Bytes{1, 0, 0, 0, 0, 0, 0}, std::nullopt, "message 111 ",
       "message 111 "},
      // One byte is all a flag record holds: a longer file would be cut short by the write.
      {"a longer flag file", std::nullopt, Bytes{1, 0}, "message 111 ", "message 111 "},
  };
  for (const auto& c : cases) {
    StartCard();
    if (c.character) Put(kCharacterName, *c.character);
    if (c.flag) Put("flag.log", *c.flag);
    const DriveOutput run =
        session.Run("click 7\nshow 5\nclick 4\n" + kShowDialog + "click 5\nclose\n");
    ASSERT_EQ(run.status, 0) << c.what << "\n" << run.err;
    const auto opened = run.out.find("open 129");
    const auto askedAt = run.out.find("control 5 ", opened);
    ASSERT_NE(askedAt, std::string::npos) << c.what << "\n" << run.out;
    const std::string opening = run.out.substr(opened, askedAt - opened);
    const std::string asked = run.out.substr(askedAt);
    if (c.atOpening.empty()) {
      EXPECT_EQ(opening.find("message"), std::string::npos) << c.what << "\n" << run.out;
    } else {
      EXPECT_NE(opening.find(c.atOpening), std::string::npos) << c.what << "\n" << run.out;
    }
    EXPECT_NE(asked.find(c.asked), std::string::npos) << c.what << "\n" << run.out;
    EXPECT_EQ(CheckedRadio(run), 0) << c.what;
    EXPECT_TRUE(run.Has("ignored click 5")) << c.what;
    for (const auto& line : RequestLines()) {
      EXPECT_FALSE(line.starts_with("POST")) << c.what;
    }
  }
}

// The card failed once: it is not asked for the second file, so one failure makes one report.
TEST_F(CharaCardTest, UnreachableCardIsReportedOnce) {
  StartCard({"refuse"});
  const DriveOutput run = session.Run("click 7\n" + kShowDialog + "doc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto first = run.out.find("message 133", run.out.find("open 129"));
  ASSERT_NE(first, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("message", first + 1), std::string::npos) << run.out;
  EXPECT_FALSE(Enabled(run, 5));
  EXPECT_TRUE(run.Has("charaPath=\"\" charaLength=0 "));
}

TEST_F(CharaCardTest, TheDialogClosesAfterAFailedWrite) {
  StartCard({"reply=ERROR"});
  Put("flag.log", {0x01});
  const DriveOutput run = session.Run("click 7\nclick 5\nshow 7\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(
      run.Has("message 113 exclamation ok \"初期化設定ファイルに書出し失敗しました\" -> "
              "ok\nend 129 ok\ncontrol 7 text=\"初期化設定\""))
      << run.out;
  EXPECT_EQ(Stored("flag.log"), Bytes{0x01});
}

}  // namespace
}  // namespace zelvan
