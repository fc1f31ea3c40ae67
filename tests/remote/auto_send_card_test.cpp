// Automatic sends on the card road, against the fake card on 127.0.0.1: the pace, a slow card,
// and one exchange at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "support/card_session.h"
#include "support/servo_log_file.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using namespace testing::drive;
using testing::CardSession;
using testing::DriveOutput;
using testing::WordAt;

constexpr int kServo = 2;  // word 1 of the record
const std::string kConnectAndTick =
    Click(main_window::kRemote) + Click(main_window::kAutoSend) + Show(main_window::kAutoSend);
// Closing with the changes left unsaved: the close question is the one message.
const std::string kClose = "answer no\n" + Click(main_window::kClose);
bool OnlyTheCloseQuestion(const DriveOutput& run) {
  return testing::Count(run.out, "message ") == 1 && run.Has(Message(message::kAskSaveChanges));
}

struct Sends {
  std::vector<std::vector<std::uint8_t>> automatic;  // every SERVO.LOG but the last
  std::vector<std::uint8_t> last;
};

Sends SentRecords(const card::testing::FakeCardProcess& card) {
  auto files = testing::PostedFiles(card, "SERVO.LOG", 128);
  if (files.empty()) return {};
  Sends sends{.last = files.back()};
  files.pop_back();
  sends.automatic = std::move(files);
  return sends;
}

bool IsZeroRecord(const std::vector<std::uint8_t>& record) {
  return record.size() == 128 &&
         std::all_of(record.begin(), record.end(), [](std::uint8_t byte) { return byte == 0; });
}

void PutStartup(const CardSession& road) {
  const auto xml = testing::MakeStartupXml();
  road.card.PutFile("STARTUP.XML", std::string(xml.begin(), xml.end()));
}

// A held spin arrow moves the servo as it goes: a send at once, then one per 300 ms, and one
// more with the final values once the arrow is let go.
TEST(AutoSendCardTest, SpinStepsOverASecondGoOutAtThePaceAndTheLastHoldsTheFinalValues) {
  CardSession road;
  PutStartup(road);
  std::string script = kConnectAndTick;
  for (int step = 0; step < 10; ++step)
    script += SpinUp(main_window::ServoSpin(kServo)) + Wait(100);
  script += Wait(1000) + Show(main_window::ServoBox(kServo)) + kClose;
  const DriveOutput run = road.session.Run(script);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Control(main_window::kAutoSend) + "text=\"自動送信\" checked=1 enabled=1 "))
      << run.out;
  EXPECT_TRUE(OnlyTheCloseQuestion(run)) << run.out;

  const Sends sends = SentRecords(road.card);
  EXPECT_GE(sends.automatic.size(), 3u);
  EXPECT_LE(sends.automatic.size(), 5u);
  EXPECT_EQ(testing::Count(run.out, "send auto ok\n"), sends.automatic.size()) << run.out;
  ASSERT_FALSE(sends.automatic.empty());
  EXPECT_EQ(std::to_string(WordAt(sends.automatic.back(), kServo - 1)),
            testing::ShownText(run, main_window::ServoBox(kServo)));
  for (std::size_t i = 1; i < sends.automatic.size(); ++i) {
    EXPECT_GT(WordAt(sends.automatic[i], kServo - 1), WordAt(sends.automatic[i - 1], kServo - 1))
        << "send " << i;
  }
  EXPECT_TRUE(IsZeroRecord(sends.last)) << "the connection's end is the last file written";
}

// The card holds each POST for two seconds. Changes while a send is under way go out as one
// more send with the newest values; closing waits for it and still ends with the zero record.
TEST(AutoSendCardTest, ChangesDuringASlowSendGiveExactlyOneMoreAndClosingEndsWithTheZeroRecord) {
  CardSession road({"post-delay=2000"});
  PutStartup(road);
  const DriveOutput run =
      road.session.Run(kConnectAndTick + SpinUp(main_window::ServoSpin(kServo), 4) + Wait(1000) +
                       Show(main_window::ServoBox(kServo)) + kClose);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(OnlyTheCloseQuestion(run)) << run.out;
  const Sends sends = SentRecords(road.card);
  ASSERT_EQ(sends.automatic.size(), 2u);
  EXPECT_EQ(std::to_string(WordAt(sends.automatic[1], kServo - 1)),
            testing::ShownText(run, main_window::ServoBox(kServo)));
  EXPECT_NE(WordAt(sends.automatic[0], kServo - 1), WordAt(sends.automatic[1], kServo - 1));
  EXPECT_TRUE(IsZeroRecord(sends.last));
}

// 書出し while an automatic send waits for the card's answer: the write's first request reaches
// the card only after that answer. No two connections to the card are ever open at once.
TEST(AutoSendCardTest, AUsersWriteWaitsForTheSendUnderWay) {
  CardSession road({"post-delay=1500"});
  PutStartup(road);
  const DriveOutput run =
      road.session.Run(kConnectAndTick + SpinUp(main_window::ServoSpin(kServo)) +
                       Click(main_window::kWriteStartup) + Click(main_window::kClose));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::Count(run.out, "send auto ok\n"), 1u) << run.out;
  EXPECT_FALSE(testing::PostedFiles(road.card, "STARTUP.XML", 1).empty()) << "the write went out";
  const auto connections = road.card.Connections();
  ASSERT_GE(connections.size(), 6u);
  // The card stamps a connection's end just after its answer goes out, on another thread than
  // the next one's start: a little slack, far below the card's hold.
  constexpr std::chrono::milliseconds kSlack{100};
  for (std::size_t i = 1; i < connections.size(); ++i) {
    ASSERT_TRUE(connections[i - 1].closed) << "connection " << i;
    EXPECT_LE(*connections[i - 1].closed, connections[i].opened + kSlack)
        << "connection " << i + 1 << " opened while " << i << " was still open";
  }
}

}  // namespace
}  // namespace zelvan
