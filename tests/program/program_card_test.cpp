// The main program load on the card road, against the fake card on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "card/fake_card_process.h"
#include "program/option_controls.h"
#include "support/editor_session.h"
#include "support/main_program.h"
#include "support/program_templates.h"

namespace zelvan {
namespace {

using card::testing::FakeCardProcess;
using namespace testing::drive;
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
    DriveOutput run = session.Run(Click(main_window::kMainProgram) + script);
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
    const DriveOutput run = road.Open(Show(program_window::kWrite) + "doc\n");
    EXPECT_EQ(road.LastRequest(), "GET /" + PercentEncoded(c.cardPath) + " HTTP/1.1") << c.cardPath;
    EXPECT_FALSE(run.Has("message")) << run.out;
    EXPECT_TRUE(run.Has(Control(program_window::kWrite) + "text=\"書出し\" checked=0 enabled=1"))
        << c.cardPath;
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
    const DriveOutput run = road.Open(Show(program_window::kWrite) + Click(program_window::kLoad) +
                                      Show(program_window::kWrite) + "doc\n");
    const std::string write = Control(program_window::kWrite) + "text=\"書出し\" ";
    EXPECT_TRUE(run.Has(Opened(dialog::kProgram) + "\"メインプログラム編集ダイアログ\"\n" + write +
                        "checked=0 enabled=0 visible=1 focus=0\n" +
                        Message(message::kProgramReadFailed) +
                        "exclamation ok \"メインプログラム読込みに失敗しました\" -> ok\n" + write +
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
  const DriveOutput run =
      road.Open(Show(program_window::kWrite) + Click(program_window::kEditionAddOn2) +
                Click(program_window::kLoad) + Show(program_window::kWrite));
  EXPECT_TRUE(run.Has(Control(program_window::kWrite) + "text=\"書出し\" checked=0 enabled=1"))
      << run.out;
  EXPECT_TRUE(run.Has(Message(message::kProgramReadFailed) + "exclamation ok")) << run.out;
  EXPECT_TRUE(run.out.ends_with(Control(program_window::kWrite) +
                                "text=\"書出し\" checked=0 enabled=0 visible=1 focus=0\n"))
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
    const DriveOutput run = road.Open(Show(program_window::kWrite) + "doc\n");
    EXPECT_EQ(run.Has(Message(message::kWrongProgram) + "exclamation ok"), !c.accepted)
        << c.length << run.out;
    EXPECT_EQ(run.Has(Control(program_window::kWrite) + "text=\"書出し\" checked=0 enabled=1"),
              c.accepted)
        << c.length;
    EXPECT_EQ(road.Ini() == road.InitialIni(), !c.accepted) << c.length;
  }
}

// The card transfer reports its failure itself; the load adds no message of its own.
TEST(ProgramCardTest, UnreachableCardIsReportedOnceByTheTransfer) {
  CardSession road(CardIni(3), {"refuse"});
  const DriveOutput run = road.Open(Show(program_window::kWrite) + "doc\n");
  const auto opened = run.out.find(Opened(dialog::kProgram));
  ASSERT_NE(opened, std::string::npos) << run.out;
  const std::string window = run.out.substr(opened);
  EXPECT_TRUE(window.find("\n" + Message(message::kCardFailed) +
                          "exclamation ok \"FlashAirとの通信に失敗しました[") != std::string::npos)
      << window;
  EXPECT_EQ(window.find("message "), window.rfind("message ")) << window;
  EXPECT_TRUE(run.Has(Control(program_window::kWrite) + "text=\"書出し\" checked=0 enabled=0"));
  EXPECT_EQ(DocField(run, "programPath"), "ソラン/base/ソランmain0716.KPX");
  EXPECT_EQ(road.Ini(), road.InitialIni());
}

// The write goes back to the file the load took: the standard editions' file and the add-on
// editions' "mainP.KPX" at the card root, the companion's in "ソラン/base". The folder travels
// as CP932 bytes in the query, the name as UTF-8 in the upload.
TEST(ProgramCardTest, WriteGoesBackToTheFileItCameFrom) {
  const struct {
    int version;
    int fileEdition;
    std::string cardPath;
    std::string folderQuery;
    std::string name;
  } cases[] = {
      {1, 0, kStandardName, "/", kStandardName},
      {1, 1, kStandardName, "/", kStandardName},
      {1, 2, kStandardName, "/", kStandardName},
      // ソ = 83 5C, ラ = 83 89, ン = 83 93 in CP932.
      {3, 3, "ソラン/base/ソランmain0716.KPX", "/\x83\x5C\x83\x89\x83\x93/base",
       "ソランmain0716.KPX"},
      {4, 4, "mainP.KPX", "/", "mainP.KPX"},
      {5, 5, "mainP.KPX", "/", "mainP.KPX"},
      {6, 6, kStandardName, "/", kStandardName},
      {7, 7, kStandardName, "/", kStandardName},
  };
  for (const auto& c : cases) {
    CardSession road(CardIni(c.version));
    const std::string original = Program({.edition = c.fileEdition});
    road.card.PutFile(c.cardPath, original);
    const DriveOutput run =
        road.Open(Click(program_window::kTorqueOff) + Click(program_window::kWrite));
    EXPECT_TRUE(run.Has(Message(message::kProgramWritten) +
                        "exclamation ok \"メインプログラムの書出しに成功しました\" -> ok\n" +
                        Ended(dialog::kProgram) + "ok\n"))
        << c.cardPath << "\n"
        << run.out;
    // The main window's STARTUP.XML, the program's download, the upload's two requests, and
    // the read-back of the file the card stored.
    const auto requests = road.card.Requests();
    ASSERT_EQ(requests.size(), 5u) << c.cardPath;
    EXPECT_EQ(requests[4].RequestLine(), requests[1].RequestLine());
    EXPECT_EQ(requests[1].RequestLine(), "GET /" + PercentEncoded(c.cardPath) + " HTTP/1.1");
    EXPECT_TRUE(requests[2].RequestLine().starts_with(
        "GET /upload.cgi?WRITEPROTECT=OFF&UPDIR=" + c.folderQuery + "&FTIME=0x"))
        << requests[2].RequestLine();
    EXPECT_NE(requests[3].body.find("filename=\"" + c.name + "\"\r\n"), std::string::npos)
        << c.cardPath;
    // The torque byte is the only change (with idle-off, its removal); the upload sends the
    // file at its own length.
    std::string expected = original;
    if (c.fileEdition == 0) {
      expected = Program({.edition = 1, .torque = '0'});
      expected.replace(15968, 184, testing::RestoreBlockText());
      expected.replace(50538, 209, testing::kRestoreTailText);
    } else {
      const std::size_t torque =
          testing::kProgramPlaces[static_cast<std::size_t>(c.fileEdition)].torque;
      expected[torque] = '0';
    }
    EXPECT_EQ(road.card.StoredFile(c.cardPath), expected) << c.cardPath;
  }
}

// A card that refuses the upload: the transfer reports why (133), the write says it failed
// (119), and the window closes.
TEST(ProgramCardTest, FailedUploadShows133Then119) {
  CardSession road(CardIni(4), {"post-status=500"});
  const std::string original = Program({.edition = 4});
  road.card.PutFile("mainP.KPX", original);
  const DriveOutput run =
      road.Open(Click(program_window::kTorqueOff) + Click(program_window::kWrite));
  EXPECT_TRUE(run.out.ends_with(
      Message(message::kCardFailed) +
      "exclamation ok "
      "\"FlashAirとの通信に失敗しました[カードがエラーを返しました(HTTP 500)]\" -> ok\n" +
      Message(message::kProgramWriteFailed) +
      "exclamation ok \"メインプログラムの書出しに失敗しました\" -> ok\n" +
      Ended(dialog::kProgram) + "ok\n"))
      << run.out;
  EXPECT_EQ(road.card.StoredFile("mainP.KPX"), original);
}

}  // namespace
}  // namespace zelvan
