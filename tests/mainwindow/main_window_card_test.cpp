// The main window on the card road, against the fake card on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "card/fake_card_process.h"
#include "platform/backups.h"
#include "platform/paths.h"
#include "support/card_session.h"
#include "support/editor_session.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using card::testing::FakeCardProcess;
using namespace testing::drive;
using testing::CardSession;
using testing::DriveOutput;

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(MainWindowCardTest, ReadsWritesAndResetsTheServoLogOnTheCard) {
  CardSession road;
  auto& [card, session] = road;
  const auto original = testing::MakeStartupXml();
  card.PutFile("STARTUP.XML", AsText(original));

  const DriveOutput run = session.Run(
      Show(main_window::kFlashAir) + Show(main_window::ServoBox(2)) +
      Type(main_window::ServoBox(2), "40") + Click(main_window::kWriteStartup) + "close\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Control(main_window::kFlashAir) + "text=\"FlashAir\" checked=1"));
  EXPECT_EQ(testing::ShownText(run, main_window::ServoBox(2)), "35");
  EXPECT_TRUE(run.Has(Message(message::kStartupWritten) + "exclamation ok"));
  EXPECT_TRUE(run.Has(Ended(dialog::kMainWindow) + "cancel\nexit\n"));

  auto expected = original;
  const std::string field = "0x0028";
  std::copy(field.begin(), field.end(), expected.begin() + 1227);
  EXPECT_EQ(card.StoredFile("STARTUP.XML"), AsText(expected));
  EXPECT_EQ(card.StoredFile("ADDON/SERVO.LOG"), std::string(128, '\0'));

  // The download, then per upload the parameter request before the POST.
  std::vector<std::string> lines;
  for (const auto& request : card.Requests()) lines.push_back(request.RequestLine());
  // STARTUP.XML is read back after its upload; the servo log reset is a command, and is not.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "GET /STARTUP.XML HTTP/1.1");
  EXPECT_TRUE(lines[1].starts_with("GET /upload.cgi?WRITEPROTECT=OFF&UPDIR=/&FTIME=0x"));
  EXPECT_EQ(lines[2], "POST /upload.cgi HTTP/1.1");
  EXPECT_EQ(lines[3], "GET /%53%54%41%52%54%55%50%2E%58%4D%4C HTTP/1.1");
  EXPECT_TRUE(lines[4].starts_with("GET /upload.cgi?WRITEPROTECT=OFF&UPDIR=/ADDON&FTIME=0x"));
  EXPECT_EQ(lines[5], "POST /upload.cgi HTTP/1.1");
}

TEST(MainWindowCardTest, UnreachableCardReportsTheReadAndClosesQuietly) {
  CardSession road({"refuse"}, "[FILE]\nPATH=/somewhere/STARTUP.XML\n[REMOTE]\nFLASH_AIR=1\n");
  auto& session = road.session;

  const DriveOutput run =
      session.Run(Show(main_window::ServoBox(2)) + Show(main_window::kWriteStartup) + "close\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string cardFailed = Message(message::kCardFailed);
  EXPECT_EQ(run.out.find(cardFailed), run.out.rfind(cardFailed)) << "only the read says so";
  EXPECT_TRUE(run.Has(cardFailed + "exclamation ok \"FlashAirとの通信に失敗しました["));
  EXPECT_TRUE(run.Has(Control(main_window::kWriteStartup) + "text=\"書出し\" checked=0 enabled=0"));
  EXPECT_TRUE(run.out.ends_with(Control(main_window::kWriteStartup) +
                                "text=\"書出し\" checked=0 enabled=0 visible=1 focus=0\n" +
                                Ended(dialog::kMainWindow) + "cancel\nexit\n"));
  // The card road leaves the stored path alone.
  EXPECT_NE(testing::ReadText(session.ini()).find("PATH=/somewhere/STARTUP.XML"),
            std::string::npos);
}

TEST(MainWindowCardTest, OversizeFileOnTheCardIsRefused) {
  CardSession road;
  road.card.PutFile("STARTUP.XML", AsText(testing::MakeStartupXml({.length = 24577})));
  auto& session = road.session;
  const DriveOutput run = session.Run(Show(main_window::kWriteStartup));
  EXPECT_TRUE(run.Has(Message(message::kStartupReadFailed) + "exclamation ok"));
  EXPECT_TRUE(run.Has(Control(main_window::kWriteStartup) + "text=\"書出し\" checked=0 enabled=0"));
}

TEST(MainWindowCardTest, CheckingFlashAirSendsTheNextReadToTheCard) {
  CardSession road({}, "");
  road.card.PutFile("STARTUP.XML", AsText(testing::MakeStartupXml()));
  auto& session = road.session;
  const DriveOutput run =
      session.Run(Click(main_window::kFlashAir) + Click(main_window::kReadStartup) +
                  Show(main_window::ServoBox(2)));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.Has("file filter=")) << "no file dialog on the card road";
  EXPECT_EQ(testing::ShownText(run, main_window::ServoBox(2)), "35");
  EXPECT_TRUE(testing::ReadText(session.ini()).starts_with("[REMOTE]\nFLASH_AIR=1\n"));
}

// Until a file was read in this run the image is no copy of any file: uploading it would
// replace the card's file with it.
TEST(MainWindowCardTest, NothingIsUploadedBeforeAFileWasRead) {
  CardSession road;
  auto& [card, session] = road;
  std::string script = Type(main_window::kAttenuator, "3");
  for (int servo = main_window::kFirstServo; servo <= main_window::kLastServo; ++servo) {
    script += Type(main_window::ServoBox(servo), "0");
  }
  const DriveOutput run = session.Run(script + "answer yes\nclose\nanswer no\nclose\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has("-> yes\n" + Message(message::kStartupWriteFailed) + "exclamation ok"));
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

  const DriveOutput run =
      session.Run("file " + platform::Utf8OfPath(session.file("BAD.XML")) + "\n" +
                  Click(main_window::kImportValues) + Click(main_window::kWriteStartup));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Message(message::kWrongSettingValue)));
  EXPECT_TRUE(run.Has(Message(message::kStartupWritten)));
  EXPECT_EQ(card.StoredFile("STARTUP.XML"), AsText(original));
}

// A file the card does not have: passed over at opening, as a stored path whose file is gone;
// reported when the user asks for it. The stored path belongs to the folder road.
TEST(MainWindowCardTest, MissingFileIsReportedWhenTheUserAsksForIt) {
  const std::string ini = "[FILE]\nPATH=/somewhere/STARTUP.XML\n[REMOTE]\nFLASH_AIR=1\n";
  for (const std::string& content : {std::string("404"), std::string("empty")}) {
    CardSession road({}, ini);
    if (content == "empty") road.card.PutFile("STARTUP.XML", "");
    const DriveOutput run =
        road.session.Run(Show(main_window::kWriteStartup) + Click(main_window::kReadStartup) +
                         Show(main_window::kWriteStartup) + "doc\nclose\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has(Opened(dialog::kMainWindow) + "\"ネルカ設定ファイルエディター\"\n" +
                        Control(main_window::kWriteStartup) +
                        "text=\"書出し\" checked=0 enabled=0 visible=1 focus=0\n" +
                        Message(message::kStartupReadFailed) +
                        "exclamation ok \"設定ファイル読込みに失敗しました\" -> ok\n"))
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
  EXPECT_TRUE(failed.Has(Message(message::kWrongSettingValue)));
  EXPECT_TRUE(failed.Has("startupPath=\"/somewhere/STARTUP.XML\"")) << failed.out;
  EXPECT_EQ(testing::ReadText(bad.session.ini()), ini);

  CardSession good({}, ini);
  good.card.PutFile("STARTUP.XML", AsText(testing::MakeStartupXml()));
  const DriveOutput read = good.session.Run(Click(main_window::kReadStartup) + "doc\n");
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

  const std::string writeBothRoads =
      Click(main_window::kFlashAir) + Click(main_window::kWriteStartup);
  const DriveOutput run =
      session.Run(Type(main_window::ServoBox(2), "40") + writeBothRoads + writeBothRoads);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Message(message::kStartupWriteFailed) +
                      "exclamation ok \"設定ファイルに書出し失敗しました\" -> ok\n" +
                      Message(message::kStartupWritten)))
      << run.out;
  EXPECT_EQ(session.ReadBytes("STARTUP.XML"), local);
  auto expected = onCard;
  const std::string field = "0x0028";
  std::copy(field.begin(), field.end(), expected.begin() + 1227);
  EXPECT_EQ(card.StoredFile("STARTUP.XML"), AsText(expected));
}

// A card that says it stored the file but returns other bytes has not written it: the user
// hears why, then that the write failed, and the next write's backup is what the card held.
TEST(MainWindowCardTest, AnUploadTheCardDoesNotReturnWholeIsAFailedWrite) {
  CardSession road({"store-short"});
  auto& [card, session] = road;
  const auto original = testing::MakeStartupXml();
  card.PutFile("STARTUP.XML", AsText(original));

  const DriveOutput run =
      session.Run(Type(main_window::ServoBox(2), "40") + Click(main_window::kWriteStartup) +
                  Type(main_window::ServoBox(2), "41") + Click(main_window::kWriteStartup));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string failedWrite =
      Message(message::kCardFailed) +
      "exclamation ok \"FlashAirとの通信に失敗しました[カードに保存された内容が書き出した内容と違"
      "います]\" -> ok\n" +
      Message(message::kStartupWriteFailed) + "exclamation ok";
  const auto first = run.out.find(failedWrite);
  ASSERT_NE(first, std::string::npos) << run.out;
  EXPECT_NE(run.out.find(failedWrite, first + 1), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(Message(message::kStartupWritten)), std::string::npos) << run.out;

  // The first write's backup is the file as read; the second's, what the card returned.
  std::vector<std::string> backups;
  for (const auto& entry : std::filesystem::directory_iterator(session.backups())) {
    const std::string name = platform::Utf8OfPath(entry.path().filename());
    if (!name.ends_with(platform::kBackupRecordSuffix)) backups.push_back(name);
  }
  std::sort(backups.begin(), backups.end());
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_EQ(testing::ReadText(session.backups() / backups[0]), AsText(original));
  auto firstWrite = original;
  const std::string field = "0x0028";
  std::copy(field.begin(), field.end(), firstWrite.begin() + 1227);
  firstWrite.pop_back();
  EXPECT_EQ(testing::ReadText(session.backups() / backups[1]), AsText(firstWrite));
}

// After a failed read nothing good is held: no write may put the older image anywhere.
TEST(MainWindowCardTest, AfterAFailedCardReadNothingIsWritten) {
  CardSession road({"drop-body"}, "");
  auto& [card, session] = road;
  const auto local = testing::MakeStartupXml();
  session.WriteBytes("STARTUP.XML", local);
  session.UseStartupFile("STARTUP.XML");
  card.PutFile("STARTUP.XML", AsText(testing::MakeStartupXml({.filler = "<the card's/>\n"})));

  const DriveOutput run =
      session.Run(Click(main_window::kFlashAir) + Click(main_window::kReadStartup) +
                  "answer yes\n" + Click(main_window::kRestoreStandard) +
                  Type(main_window::kAttenuator, "3") + "answer yes\nclose\n" +
                  Click(main_window::kFlashAir) + "answer yes\nclose\nanswer no\nclose\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Message(message::kCardFailed)));
  EXPECT_EQ(run.out.find(Message(message::kStartupWritten)), std::string::npos) << run.out;
  // Every box holds a valid value, so only the missing good copy stops both writes, on the
  // card road and on the folder road.
  const std::string refused = "-> yes\n" + Message(message::kStartupWriteFailed) + "exclamation ok";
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
