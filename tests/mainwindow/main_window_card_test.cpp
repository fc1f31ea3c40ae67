// The main window on the card road, against the fake card on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>

#include "card/fake_card_process.h"
#include "platform/paths.h"
#include "support/card_session.h"
#include "support/editor_session.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using card::testing::FakeCardProcess;
using testing::CardSession;
using testing::DriveOutput;

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(MainWindowCardTest, ReadsWritesAndResetsTheServoLogOnTheCard) {
  CardSession road;
  auto& [card, session] = road;
  const auto original = testing::MakeStartupXml();
  card.PutFile("STARTUP.XML", AsText(original));

  const DriveOutput run = session.Run("show 1048\nshow 1004\ntype 1004 40\nclick 5\nclose\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has("control 1048 text=\"FlashAir\" checked=1"));
  EXPECT_EQ(testing::ShownText(run, 1004), "35");
  EXPECT_TRUE(run.Has("message 109 exclamation ok"));
  EXPECT_TRUE(run.Has("end 102 cancel\nexit\n"));

  auto expected = original;
  const std::string field = "0x0028";
  std::copy(field.begin(), field.end(), expected.begin() + 1227);
  EXPECT_EQ(card.StoredFile("STARTUP.XML"), AsText(expected));
  EXPECT_EQ(card.StoredFile("ADDON/SERVO.LOG"), std::string(128, '\0'));

  // The download, then per upload the parameter request before the POST.
  std::vector<std::string> lines;
  for (const auto& request : card.Requests()) lines.push_back(request.RequestLine());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "GET /STARTUP.XML HTTP/1.1");
  EXPECT_TRUE(lines[1].starts_with("GET /upload.cgi?WRITEPROTECT=OFF&UPDIR=/&FTIME=0x"));
  EXPECT_EQ(lines[2], "POST /upload.cgi HTTP/1.1");
  EXPECT_TRUE(lines[3].starts_with("GET /upload.cgi?WRITEPROTECT=OFF&UPDIR=/ADDON&FTIME=0x"));
  EXPECT_EQ(lines[4], "POST /upload.cgi HTTP/1.1");
}

TEST(MainWindowCardTest, UnreachableCardReportsTheReadAndClosesQuietly) {
  CardSession road({"refuse"}, "[FILE]\nPATH=/somewhere/STARTUP.XML\n[REMOTE]\nFLASH_AIR=1\n");
  auto& session = road.session;

  const DriveOutput run = session.Run("show 1004\nshow 5\nclose\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("message 133"), run.out.rfind("message 133")) << "only the read says so";
  EXPECT_TRUE(run.Has("message 133 exclamation ok \"FlashAirとの通信に失敗しました["));
  EXPECT_TRUE(run.Has("control 5 text=\"書出し\" checked=0 enabled=0"));
  EXPECT_TRUE(
      run.out.ends_with("control 5 text=\"書出し\" checked=0 enabled=0 visible=1 focus=0\n"
                        "end 102 cancel\nexit\n"));
  // The card road leaves the stored path alone.
  EXPECT_NE(testing::ReadText(session.ini()).find("PATH=/somewhere/STARTUP.XML"),
            std::string::npos);
}

TEST(MainWindowCardTest, OversizeFileOnTheCardIsRefused) {
  CardSession road;
  road.card.PutFile("STARTUP.XML", AsText(testing::MakeStartupXml({.length = 24577})));
  auto& session = road.session;
  const DriveOutput run = session.Run("show 5\n");
  EXPECT_TRUE(run.Has("message 103 exclamation ok"));
  EXPECT_TRUE(run.Has("control 5 text=\"書出し\" checked=0 enabled=0"));
}

TEST(MainWindowCardTest, CheckingFlashAirSendsTheNextReadToTheCard) {
  CardSession road({}, "");
  road.card.PutFile("STARTUP.XML", AsText(testing::MakeStartupXml()));
  auto& session = road.session;
  const DriveOutput run = session.Run("click 1048\nclick 4\nshow 1004\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.Has("file filter=")) << "no file dialog on the card road";
  EXPECT_EQ(testing::ShownText(run, 1004), "35");
  EXPECT_TRUE(testing::ReadText(session.ini()).starts_with("[REMOTE]\nFLASH_AIR=1\n"));
}

// Until a file was read in this run the image is no copy of any file: uploading it would
// replace the card's file with it.
TEST(MainWindowCardTest, NothingIsUploadedBeforeAFileWasRead) {
  CardSession road;
  auto& [card, session] = road;
  std::string script = "type 1000 3\n";
  for (int box = 1004; box <= 1042; box += 2) script += "type " + std::to_string(box) + " 0\n";
  const DriveOutput run = session.Run(script + "answer yes\nclose\nanswer no\nclose\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has("-> yes\nmessage 105 exclamation ok"));
  EXPECT_EQ(card.StoredFile("STARTUP.XML"), std::nullopt);
}

// Reads go to scratch space: a failed import leaves the held image as it was, so the next
// upload carries the card file's own bytes around the fields.
TEST(MainWindowCardTest, FailedImportDoesNotTouchTheHeldImage) {
  CardSession road;
  auto& [card, session] = road;
  const auto original = testing::MakeStartupXml();
  card.PutFile("STARTUP.XML", AsText(original));
  auto bad = testing::MakeStartupXml({.filler = "<other markup entirely/>\n"});
  bad[4284 + 3] = 'Z';  // servo 11
  session.WriteBytes("BAD.XML", bad);

  const DriveOutput run = session.Run("file " + platform::Utf8OfPath(session.file("BAD.XML")) +
                                      "\nclick 12\nclick 5\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has("message 104"));
  EXPECT_TRUE(run.Has("message 109"));
  EXPECT_EQ(card.StoredFile("STARTUP.XML"), AsText(original));
}

// A file the card does not have: passed over at opening, as a stored path whose file is gone;
// reported when the user asks for it. The stored path belongs to the folder road.
TEST(MainWindowCardTest, MissingFileIsReportedWhenTheUserAsksForIt) {
  const std::string ini = "[FILE]\nPATH=/somewhere/STARTUP.XML\n[REMOTE]\nFLASH_AIR=1\n";
  for (const std::string& content : {std::string("404"), std::string("empty")}) {
    CardSession road({}, ini);
    if (content == "empty") road.card.PutFile("STARTUP.XML", "");
    const DriveOutput run = road.session.Run("show 5\nclick 4\nshow 5\ndoc\nclose\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(
        run.Has("open 102 \"ネルカ設定ファイルエディター\"\ncontrol 5 text=\"書出し\" "
                "checked=0 enabled=0 visible=1 focus=0\n"
                "message 103 exclamation ok \"設定ファイル読込みに失敗しました\" -> ok\n"))
        << content << "\n"
        << run.out;
    EXPECT_TRUE(run.Has("startupPath=\"/somewhere/STARTUP.XML\" startupLength=0 ")) << content;
    EXPECT_EQ(testing::ReadText(road.session.ini()), ini) << content;
  }
}

TEST(MainWindowCardTest, TheCardRoadNeverChangesTheStoredPath) {
  const std::string ini = "[FILE]\nPATH=/somewhere/STARTUP.XML\n[REMOTE]\nFLASH_AIR=1\n";
  CardSession bad({}, ini);
  auto broken = testing::MakeStartupXml();
  broken[1566 + 2] = 'Z';
  bad.card.PutFile("STARTUP.XML", AsText(broken));
  const DriveOutput failed = bad.session.Run("doc\n");
  EXPECT_TRUE(failed.Has("message 104"));
  EXPECT_TRUE(failed.Has("startupPath=\"/somewhere/STARTUP.XML\"")) << failed.out;
  EXPECT_EQ(testing::ReadText(bad.session.ini()), ini);

  CardSession good({}, ini);
  good.card.PutFile("STARTUP.XML", AsText(testing::MakeStartupXml()));
  const DriveOutput read = good.session.Run("click 4\ndoc\n");
  EXPECT_FALSE(read.Has("message")) << read.out;
  EXPECT_TRUE(read.Has("startupPath=\"/somewhere/STARTUP.XML\" startupLength=8000 "));
  EXPECT_EQ(testing::ReadText(good.session.ini()), ini);
}

// The image read from the card goes back to the card only: never over a local file that was
// not read in this run.
TEST(MainWindowCardTest, AnImageFromTheCardIsWrittenOnlyToTheCard) {
  CardSession road;
  auto& [card, session] = road;
  const auto onCard = testing::MakeStartupXml();
  card.PutFile("STARTUP.XML", AsText(onCard));
  const auto local = testing::MakeStartupXml({.filler = "<a local file of its own/>\n"});
  session.WriteBytes("STARTUP.XML", local);
  session.WriteIni("[FILE]\nPATH=" + platform::Utf8OfPath(session.file("STARTUP.XML")) +
                   "\n[REMOTE]\nFLASH_AIR=1\n");

  const DriveOutput run = session.Run("type 1004 40\nclick 1048\nclick 5\nclick 1048\nclick 5\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(
      run.Has("message 105 exclamation ok \"設定ファイルに書出し失敗しました\" -> ok\n"
              "message 109"))
      << run.out;
  EXPECT_EQ(session.ReadBytes("STARTUP.XML"), local);
  auto expected = onCard;
  const std::string field = "0x0028";
  std::copy(field.begin(), field.end(), expected.begin() + 1227);
  EXPECT_EQ(card.StoredFile("STARTUP.XML"), AsText(expected));
}

// After a failed read nothing good is held: no write may put the older image anywhere.
TEST(MainWindowCardTest, AfterAFailedCardReadNothingIsWritten) {
  CardSession road({"drop-body"}, "");
  auto& [card, session] = road;
  const auto local = testing::MakeStartupXml();
  session.WriteBytes("STARTUP.XML", local);
  session.UseStartupFile("STARTUP.XML");
  card.PutFile("STARTUP.XML", AsText(testing::MakeStartupXml({.filler = "<the card's/>\n"})));

  const DriveOutput run = session.Run(
      "click 1048\nclick 4\nanswer yes\nclick 6\ntype 1000 3\nanswer yes\nclose\nclick 1048\n"
      "answer yes\nclose\nanswer no\nclose\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has("message 133"));
  EXPECT_EQ(run.out.find("message 109"), std::string::npos) << run.out;
  // Every box holds a valid value, so only the missing good copy stops both writes, on the
  // card road and on the folder road.
  const std::string refused = "-> yes\nmessage 105 exclamation ok";
  const auto first = run.out.find(refused);
  ASSERT_NE(first, std::string::npos) << run.out;
  EXPECT_NE(run.out.find(refused, first + 1), std::string::npos) << run.out;
  EXPECT_EQ(session.ReadBytes("STARTUP.XML"), local);
  for (const auto& request : card.Requests()) {
    EXPECT_FALSE(request.RequestLine().starts_with("POST /upload.cgi")) << "nothing uploaded";
  }
}

}  // namespace
}  // namespace zelvan
