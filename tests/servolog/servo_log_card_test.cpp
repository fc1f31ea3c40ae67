// Servo logs and captures read from the card, against the fake card on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>

#include "support/card_session.h"
#include "support/servo_log_file.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using namespace testing::drive;
using testing::CardSession;
using testing::DriveOutput;
using testing::MakeServoLog;
using testing::ShownText;

// Converts generated bytes into the std::string that PutFile takes, one char per byte.
std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The outcome of an accepted file: the servo selection dialog opens.
const std::string kSelectionOpens = Opened(dialog::kServoSelect);

// Every byte of the name is percent-encoded, digits and the dot included.
TEST(ServoLogCardTest, TheCardsServoLogIsTakenWithoutAskingToWriteFirst) {
  // A file of 128 bytes or more is accepted, and only its first record is read. A file of 127
  // bytes is reported as wrong. An empty or absent file is reported as unreadable.
  const struct {
    const char* name;
    std::size_t length;  // npos: the card has no such file
    std::string outcome;
  } cases[] = {
      {"one record", 128, kSelectionOpens},
      {"longer: its first record", 200, kSelectionOpens},
      {"short", 127, Message(message::kWrongServoLog)},
      {"empty", 0, Message(message::kServoLogReadFailed)},
      {"missing", std::string::npos,
       Message(message::kServoLogReadFailed) +
           "exclamation ok \"サーボログファイルまたはキャプチャーファイルの読込みに失敗"
           "しました\" -> ok\n"},
  };
  for (const auto& c : cases) {
    CardSession road;
    auto& [card, session] = road;
    card.PutFile("STARTUP.XML", AsText(testing::MakeStartupXml()));
    if (c.length != std::string::npos) {
      card.PutFile("ADDON/サーボ01.LOG",
                   AsText(MakeServoLog({.length = c.length, .servoById = {{3, -77}}})));
    }
    // Unsaved values: the card road still asks nothing before the download.
    const DriveOutput run =
        session.Run(Type(main_window::ServoBox(2), "40") + Click(main_window::kReadServoLog) +
                    Click(servo_select::ServoCheck(3)) + Click(servo_select::kOk) +
                    Show(main_window::ServoBox(3)) + Show(main_window::ServoBox(2)));
    // The typed 40 leaves unsaved changes, yet on the card road no save question comes up and no
    // local file dialog opens.
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_TRUE(run.Has(c.outcome)) << c.name << "\n" << run.out;
    EXPECT_FALSE(run.Has(Message(message::kAskSaveChanges))) << c.name;
    EXPECT_FALSE(run.Has("file filter=")) << c.name;
    // Only an accepted file reaches the selection, so only then can ticked servo 3 take the logged
    // -77.
    if (c.outcome == kSelectionOpens) {
      EXPECT_EQ(ShownText(run, main_window::ServoBox(3)), "-77") << c.name;
    }
    // Box 2 keeps the typed 40 in every case, because only servo 3 is ticked.
    EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), "40") << c.name;
    const auto lines = testing::RequestLines(card);
    // The two requests are the STARTUP.XML read at opening and the servo log download. The second
    // names the file with every byte percent-encoded, even the missing and empty cases.
    ASSERT_EQ(lines.size(), 2u) << c.name;
    EXPECT_EQ(lines[1], "GET /ADDON/%E3%82%B5%E3%83%BC%E3%83%9C%30%31%2E%4C%4F%47 HTTP/1.1");
  }
}

TEST(ServoLogCardTest, AFailedDownloadSaysOnlyThatTheCardFailed) {
  // "refuse" makes the fake card turn connections down, so both the opening read and the servo log
  // download fail.
  CardSession road({"refuse"});
  const DriveOutput run = road.session.Run(Click(main_window::kReadServoLog));
  ASSERT_EQ(run.status, 0) << run.err;
  // Once for the read at opening, once for the servo log.
  EXPECT_EQ(testing::Count(run.out, Message(message::kCardFailed)), 2u) << run.out;
  // A refused download is reported only as a card failure, never also as an unreadable or wrong
  // servo log.
  EXPECT_FALSE(run.Has(Message(message::kServoLogReadFailed))) << run.out;
  EXPECT_FALSE(run.Has(Message(message::kWrongServoLog))) << run.out;
}

TEST(CaptureCardTest, TheCardsCaptureOpensTheSelectionOnceTheRobotTookTheValues) {
  const std::string unreadable = Message(message::kCaptureReadFailed);
  const std::string notTaken = Message(message::kNoCaptureYet);
  // Unlike the folder road, the header word matters here. A header of 2 means taken, while 1 or 0
  // give the not-yet message. A file shorter than 128 bytes, empty or absent cannot be read.
  const struct {
    const char* name;
    std::size_t length;  // npos: the card has no such file
    int header;
    std::string outcome;
  } cases[] = {
      {"taken", 128, 2, kSelectionOpens},
      {"longer: its first record", 300, 2, kSelectionOpens},
      {"not yet", 128, 1, notTaken},
      {"marked empty", 128, 0, notTaken},
      {"short", 100, 2, unreadable},
      {"empty", 0, 2, unreadable},
      {"missing", std::string::npos, 2, unreadable},
  };
  for (const auto& c : cases) {
    CardSession road;
    auto& [card, session] = road;
    if (c.length != std::string::npos) {
      card.PutFile(
          "ADDON/CAPTURE.LOG",
          AsText(MakeServoLog({.length = c.length, .header = c.header, .servoById = {{13, 44}}})));
    }
    // Remote is clicked before Capture in every case, then servo 13 is ticked and accepted.
    const DriveOutput run = session.Run(Click(main_window::kRemote) + Click(main_window::kCapture) +
                                        Click(servo_select::ServoCheck(13)) +
                                        Click(servo_select::kOk) + Show(main_window::ServoBox(13)));
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_TRUE(run.Has(c.outcome)) << c.name << "\n" << run.out;
    if (c.outcome == kSelectionOpens) {
      EXPECT_EQ(ShownText(run, main_window::ServoBox(13)), "44") << c.name;
    }
    // The last request always fetched CAPTURE.LOG, so even the missing, empty and short cases did
    // try the download.
    EXPECT_EQ(testing::RequestLines(card).back(), "GET /ADDON/CAPTURE.LOG HTTP/1.1") << c.name;
  }
}

TEST(CaptureCardTest, AFailedDownloadSaysOnlyThatTheCardFailed) {
  // "drop-body" is given to the fake card as it is built, and the capture file is present.
  CardSession road({"drop-body"});
  road.card.PutFile("ADDON/CAPTURE.LOG", AsText(MakeServoLog()));
  const DriveOutput run =
      road.session.Run(Click(main_window::kRemote) + Click(main_window::kCapture));
  ASSERT_EQ(run.status, 0) << run.err;
  // Exactly one message appears, and it is the card failure, so no capture-specific message is
  // added on top of it.
  EXPECT_EQ(testing::Count(run.out, "message "), 1u) << run.out;
  EXPECT_TRUE(run.Has(Message(message::kCardFailed))) << run.out;
}

}  // namespace
}  // namespace zelvan
