// The main program load on the card road, against the fake card on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "card/fake_card_process.h"
#include "program/option_controls.h"
#include "support/editor_session.h"
#include "support/main_program.h"

namespace zelvan {
namespace {

using card::testing::FakeCardProcess;
using testing::DocField;
using testing::DriveOutput;
using testing::MainProgram;

const std::string kStandardName = "main5_InitFlag確認補完無し_シーン1固定0415_test2.KPX";

std::string Program(const MainProgram& recipe) {
  const auto bytes = testing::MakeMainProgram(recipe);
  return {bytes.begin(), bytes.end()};
}

// Every byte as "%" and two upper-case hexadecimal digits, "/" included.
std::string PercentEncoded(std::string_view name) {
  std::string text;
  for (const char c : name) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    text += hex;
  }
  return text;
}

// The editor pointed at a fake card, with a configuration that sends every file to it.
class CardSession {
 public:
  explicit CardSession(std::string ini, std::vector<std::string> misbehaviours = {})
      : card(std::move(misbehaviours)), ini_(std::move(ini)) {
    EXPECT_TRUE(card.running());
    session.SetCardHost(card.HostAndPort());
    session.WriteIni(ini_);
  }
  DriveOutput Open(const std::string& script) const {
    DriveOutput run = session.Run("click 8\n" + script);
    EXPECT_EQ(run.status, 0) << run.err;
    return run;
  }
  std::string Ini() const { return testing::ReadText(session.ini()); }
  const std::string& InitialIni() const { return ini_; }
  std::string LastRequest() const {
    const auto requests = card.Requests();
    return requests.empty() ? std::string() : requests.back().RequestLine();
  }

  FakeCardProcess card;
  testing::EditorSession session;

 private:
  std::string ini_;
};

std::string CardIni(int version) {
  return "[FILE]\nVERSION=" + std::to_string(version) + "\n[REMOTE]\nFLASH_AIR=1\n";
}

// The window loads its edition's file from the card at once, with no path stored.
TEST(ProgramCardTest, OpeningDownloadsTheStoredEditionsFile) {
  const struct {
    int version;
    std::string cardPath;
    int fileEdition;
  } cases[] = {
      {1, kStandardName, 1}, {3, "ソラン/base/ソランmain0716.KPX", 3},
      {4, "mainP.KPX", 4},   {5, "mainP.KPX", 5},
      {6, kStandardName, 6}, {7, kStandardName, 7},
  };
  for (const auto& c : cases) {
    CardSession road(CardIni(c.version));
    road.card.PutFile(c.cardPath, Program({.edition = c.fileEdition}));
    const DriveOutput run = road.Open("show 5\ndoc\n");
    EXPECT_EQ(road.LastRequest(), "GET /" + PercentEncoded(c.cardPath) + " HTTP/1.1") << c.cardPath;
    EXPECT_FALSE(run.Has("message")) << run.out;
    EXPECT_TRUE(run.Has("control 5 text=\"書出し\" checked=0 enabled=1")) << c.cardPath;
    EXPECT_EQ(DocField(run, "programPath"), c.cardPath);
    EXPECT_EQ(DocField(run, "programEdition"), std::to_string(c.fileEdition));
    const std::string ini = road.Ini();
    EXPECT_NE(ini.find("TORUQUE=" + c.cardPath + "\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("VERSION=" + std::to_string(c.fileEdition) + "\n"), std::string::npos)
        << ini;
  }
}

// A program the card does not have: passed over at opening, as a stored path whose file is
// gone; reported when the user asks for it. The card road leaves the configuration alone.
TEST(ProgramCardTest, MissingProgramIsReportedOnlyWhenTheUserAsks) {
  const std::string ini = "[FILE]\nTORUQUE=/somewhere/main.KPX\nVERSION=1\n[REMOTE]\nFLASH_AIR=1\n";
  for (const std::string& content : {std::string("404"), std::string("empty")}) {
    CardSession road(ini);
    if (content == "empty") road.card.PutFile(kStandardName, "");
    const DriveOutput run = road.Open("show 5\nclick 4\nshow 5\ndoc\n");
    EXPECT_TRUE(
        run.Has("open 130 \"メインプログラム編集ダイアログ\"\ncontrol 5 text=\"書出し\" "
                "checked=0 enabled=0 visible=1 focus=0\nmessage 118 exclamation ok "
                "\"メインプログラム読込みに失敗しました\" -> ok\ncontrol 5 text=\"書出し\" "
                "checked=0 enabled=0 "))
        << content << "\n"
        << run.out;
    EXPECT_EQ(DocField(run, "programPath"), kStandardName) << content;
    EXPECT_EQ(DocField(run, "programLength"), "0") << content;
    EXPECT_EQ(road.Ini(), ini) << content;
  }
}

// After a good load, a load that brings nothing leaves nothing to write.
TEST(ProgramCardTest, LoadThatFindsNothingDisablesWriting) {
  CardSession road(CardIni(1));
  road.card.PutFile(kStandardName, Program({.edition = 1}));
  const DriveOutput run = road.Open("show 5\nclick 1074\nclick 4\nshow 5\n");
  EXPECT_TRUE(run.Has("control 5 text=\"書出し\" checked=0 enabled=1")) << run.out;
  EXPECT_TRUE(run.Has("message 118 exclamation ok")) << run.out;
  EXPECT_TRUE(
      run.out.ends_with("control 5 text=\"書出し\" checked=0 enabled=0 visible=1 focus=0\n"))
      << run.out;
  EXPECT_EQ(road.LastRequest(), "GET /" + PercentEncoded("mainP.KPX") + " HTTP/1.1");
}

TEST(ProgramCardTest, ProgramLargerThanTheImageIsRefused) {
  const struct {
    std::size_t length;
    bool accepted;
  } cases[] = {{154398, true}, {154399, false}};
  for (const auto& c : cases) {
    CardSession road(CardIni(1));
    road.card.PutFile(kStandardName, Program({.edition = 1, .length = c.length}));
    const DriveOutput run = road.Open("show 5\ndoc\n");
    EXPECT_EQ(run.Has("message 117 exclamation ok"), !c.accepted) << c.length << run.out;
    EXPECT_EQ(run.Has("control 5 text=\"書出し\" checked=0 enabled=1"), c.accepted) << c.length;
    EXPECT_EQ(road.Ini() == road.InitialIni(), !c.accepted) << c.length;
  }
}

// The card transfer reports its failure itself; the load adds no message of its own.
TEST(ProgramCardTest, UnreachableCardIsReportedOnceByTheTransfer) {
  CardSession road(CardIni(3), {"refuse"});
  const DriveOutput run = road.Open("show 5\ndoc\n");
  const auto opened = run.out.find("open 130 ");
  ASSERT_NE(opened, std::string::npos) << run.out;
  const std::string window = run.out.substr(opened);
  EXPECT_TRUE(window.find("\nmessage 133 exclamation ok \"FlashAirとの通信に失敗しました[") !=
              std::string::npos)
      << window;
  EXPECT_EQ(window.find("message "), window.rfind("message ")) << window;
  EXPECT_TRUE(run.Has("control 5 text=\"書出し\" checked=0 enabled=0"));
  EXPECT_EQ(DocField(run, "programPath"), "ソラン/base/ソランmain0716.KPX");
  EXPECT_EQ(road.Ini(), road.InitialIni());
}

}  // namespace
}  // namespace zelvan
