#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "card/card_transfer.h"
#include "fake_card_process.h"
#include "platform/http.h"
#include "test_doubles.h"

// What the HTTP client makes of the line itself: which bytes keep an exchange alive, and what
// it leaves behind on the card when it gives up.

namespace zelvan::card {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using SystemClock = std::chrono::system_clock;
using testing::Bytes;
using testing::CardConnection;
using testing::FakeCardProcess;
using testing::FixedClock;
using testing::RecordingHost;

// A card that needs 30 ms for each byte of a reply's head, an interim "100 Continue" first:
// a head of a hundred bytes takes three seconds, and its longest line (the download's
// "Content-Type: application/octet-stream") more than one, yet the line is never silent for
// longer than a blink. A client that counts only the body, or only whole head lines, takes it
// for a silent card at the one-second stall bound.
TEST(CardLineTest, ASlowlyComingHeadIsNoSilence) {
  const platform::HttpTimeouts timeouts{
      .connect = seconds(5), .stall = seconds(1), .total = seconds(30)};
  struct Case {
    const char* label;
    std::function<bool(CardTransfer&, const FakeCardProcess&)> transferWorks;
  };
  const Case cases[] = {
      {"download",
       [](CardTransfer& transfer, const FakeCardProcess& card) {
         card.PutFile("STARTUP.XML", "<STARTUP/>");
         std::vector<std::uint8_t> buffer(64);
         const DownloadResult result = transfer.DownloadFile("STARTUP.XML", buffer);
         return result.status == DownloadStatus::Ok && result.count == 10 &&
                std::string(buffer.begin(), buffer.begin() + 10) == "<STARTUP/>";
       }},
      // The parameter request and the POST, each with a slow head.
      {"upload",
       [](CardTransfer& transfer, const FakeCardProcess& card) {
         return transfer.UploadFile("ADDON", "REMOTE.LOG", Bytes("R1"), true) &&
                card.StoredFile("ADDON/REMOTE.LOG") == "R1";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeCardProcess card({"drip-head=30"});
    ASSERT_TRUE(card.running());
    RecordingHost host;
    platform::SystemHttpClient http(timeouts);
    const FixedClock clock;
    CardTransfer transfer({host, http, clock, card.HostAndPort()});

    EXPECT_TRUE(c.transferWorks(transfer, card));
    EXPECT_TRUE(host.messages.empty());
  }
}

#ifdef _WIN32
// Wine's WinINet keeps the connection of a call under way until the call returns, whichever
// of its handles is closed: after a user's cancel it goes at WinINet's receive limit, the
// stall bound. (Windows breaks the call off at the close.) A time-out ends the call at the
// same moment on either system, since WinINet's own limits are the client's.
constexpr bool kCloseBreaksOffACall = false;
#else
constexpr bool kCloseBreaksOffACall = true;
#endif

// A card that takes the request and never answers, a client that gives up on it: one second
// later the card has seen the connection end. The card's log stamps each connection's end on
// the system clock, which this process reads too.
TEST(CardLineTest, GivingUpLeavesNoConnectionOpen) {
  struct Case {
    const char* label;
    platform::HttpTimeouts timeouts;
    bool cancel;  // the user presses Cancel once the card holds the request
  };
  const Case cases[] = {
      {"cancelled", {.connect = seconds(5), .stall = seconds(3), .total = seconds(30)}, true},
      {"stalled", {.connect = seconds(5), .stall = seconds(1), .total = seconds(30)}, false},
      {"past the deadline",
       {.connect = seconds(5), .stall = seconds(10), .total = seconds(1)},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeCardProcess card({"hang"});
    ASSERT_TRUE(card.running());
    RecordingHost host;
    if (c.cancel) host.onPoll = [&card] { return card.Requests().empty(); };
    platform::SystemHttpClient http(c.timeouts);
    const FixedClock clock;
    CardTransfer transfer({host, http, clock, card.HostAndPort()});
    std::vector<std::uint8_t> buffer(64);

    EXPECT_EQ(transfer.DownloadFile("STARTUP.XML", buffer).status, DownloadStatus::Failed);
    const auto gaveUp = SystemClock::now();

    const auto within =
        c.cancel && !kCloseBreaksOffACall ? c.timeouts.stall + seconds(1) : seconds(1);
    std::vector<CardConnection> connections;
    while (true) {
      connections = card.Connections();
      const bool allClosed = std::all_of(connections.begin(), connections.end(),
                                         [](const CardConnection& one) { return one.closed; });
      if (allClosed) break;
      if (SystemClock::now() > gaveUp + within) {
        connections = card.Connections();
        break;
      }
      std::this_thread::sleep_for(milliseconds(20));
    }
    ASSERT_EQ(connections.size(), 1u);
    ASSERT_TRUE(connections[0].closed) << "the connection is still open";
    EXPECT_LE(*connections[0].closed, gaveUp + within)
        << "closed "
        << std::chrono::duration_cast<milliseconds>(*connections[0].closed - gaveUp).count()
        << " ms after the client gave up";
  }
}

}  // namespace
}  // namespace zelvan::card
