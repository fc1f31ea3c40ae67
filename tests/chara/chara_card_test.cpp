// The character settings dialog through the main window's button, against the fake card on
// 127.0.0.1.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "card/fake_card_process.h"
#include "chara_dialog_script.h"
#include "support/editor_session.h"

namespace zelvan {
namespace {

using card::testing::FakeCardProcess;
using namespace testing::drive;
using testing::CheckedRadio;
using testing::DriveOutput;
using testing::Enabled;
using testing::kCharacterName;
using testing::kShowDialog;
using testing::Show;
using testing::Visible;
using Bytes = std::vector<std::uint8_t>;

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
  const DriveOutput run = session.Run(Click(main_window::kCharaSettings) + kShowDialog +
                                      Click(chara::kCarefree) + Click(chara::kWrite) + "doc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(CheckedRadio(run), chara::kNormal);
  EXPECT_TRUE(run.Has(Message(message::kCharaWritten) +
                      "exclamation ok \"初期化設定ファイルの書出しに成功しました\" -> ok\n" +
                      Ended(dialog::kChara) + "ok\n"));
  EXPECT_EQ(Stored(kCharacterName), (Bytes{1, 2, 0, 0, 0, 0, 0, 0}));
  const auto lines = RequestLines();
  // The read, the upload's two requests, and the read-back of what the card stored.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], kCharacterGet);
  EXPECT_TRUE(lines[1].starts_with("GET /upload.cgi?WRITEPROTECT=OFF&UPDIR=/&FTIME=0x"));
  EXPECT_EQ(lines[2], "POST /upload.cgi HTTP/1.1");
  EXPECT_EQ(lines[3], kCharacterGet);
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
    const DriveOutput run = session.Run(Click(main_window::kCharaSettings) + kShowDialog +
                                        Click(chara::kInitialised) + Click(chara::kWrite));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(CheckedRadio(run), chara::kNotInitialised) << int{first};
    EXPECT_FALSE(Visible(run, chara::kNormal)) << int{first};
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
  const std::string readFailed = Message(message::kCharaReadFailed);
  const std::string wrongFile = Message(message::kWrongCharaFile);
  const struct {
    const char* what;
    std::optional<Bytes> character;
    std::optional<Bytes> flag;
    std::string atOpening;  // empty: no message
    std::string asked;
  } cases[] = {
      {"neither file", std::nullopt, std::nullopt, "", readFailed},
      {"empty files", Bytes{}, Bytes{}, "", readFailed},
      {"a character file without a flag value", Bytes{3, 0, 0, 0, 0, 0, 0, 0}, std::nullopt, "",
       wrongFile},
      {"a character file of 7 bytes", Bytes{1, 0, 0, 0, 0, 0, 0}, std::nullopt, wrongFile,
       wrongFile},
      // One byte is all a flag record holds: a longer file would be cut short by the write.
      {"a longer flag file", std::nullopt, Bytes{1, 0}, wrongFile, wrongFile},
  };
  for (const auto& c : cases) {
    StartCard();
    if (c.character) Put(kCharacterName, *c.character);
    if (c.flag) Put("flag.log", *c.flag);
    const DriveOutput run =
        session.Run(Click(main_window::kCharaSettings) + Show(chara::kWrite) + Click(chara::kRead) +
                    kShowDialog + Click(chara::kWrite) + "close\n");
    ASSERT_EQ(run.status, 0) << c.what << "\n" << run.err;
    const auto opened = run.out.find(Opened(dialog::kChara));
    const auto askedAt = run.out.find(Control(chara::kWrite), opened);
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
    EXPECT_TRUE(run.Has(Ignored(Click(chara::kWrite)))) << c.what;
    for (const auto& line : RequestLines()) {
      EXPECT_FALSE(line.starts_with("POST")) << c.what;
    }
  }
}

// The card failed once: it is not asked for the second file, so one failure makes one report.
TEST_F(CharaCardTest, UnreachableCardIsReportedOnce) {
  StartCard({"refuse"});
  const DriveOutput run = session.Run(Click(main_window::kCharaSettings) + kShowDialog + "doc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto first =
      run.out.find(Message(message::kCardFailed), run.out.find(Opened(dialog::kChara)));
  ASSERT_NE(first, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("message", first + 1), std::string::npos) << run.out;
  EXPECT_FALSE(Enabled(run, chara::kWrite));
  EXPECT_TRUE(run.Has("charaPath=\"\" charaLength=0 "));
}

TEST_F(CharaCardTest, TheDialogClosesAfterAFailedWrite) {
  StartCard({"reply=ERROR"});
  Put("flag.log", {0x01});
  const DriveOutput run = session.Run(Click(main_window::kCharaSettings) + Click(chara::kWrite) +
                                      Show(main_window::kCharaSettings));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Message(message::kCharaWriteFailed) +
                      "exclamation ok \"初期化設定ファイルに書出し失敗しました\" -> ok\n" +
                      Ended(dialog::kChara) + "ok\n" + Control(main_window::kCharaSettings) +
                      "text=\"初期化設定\""))
      << run.out;
  EXPECT_EQ(Stored("flag.log"), Bytes{0x01});
}

}  // namespace
}  // namespace zelvan
