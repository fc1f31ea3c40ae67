#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "card/card_names.h"
#include "card/card_transfer.h"
#include "fake_card_process.h"
#include "platform/http.h"
#include "test_doubles.h"

namespace zelvan::card {
namespace {

using testing::FakeCardProcess;
using testing::FixedClock;
using testing::RecordingHost;

constexpr std::uint8_t kUntouched = 0xAA;

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

std::string Text(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

struct Download {
  DownloadResult result;
  std::vector<std::uint8_t> buffer;
  RecordingHost host;
  std::chrono::steady_clock::duration took{};
};

void RunDownload(Download& download, const std::string& cardHost, std::string_view path,
                 std::size_t capacity, platform::HttpTimeouts timeouts = {}) {
  platform::SystemHttpClient http(timeouts);
  const FixedClock clock;
  CardTransfer transfer({download.host, http, clock, cardHost});
  download.buffer.assign(capacity, kUntouched);
  const auto start = std::chrono::steady_clock::now();
  download.result = transfer.DownloadFile(path, download.buffer);
  download.took = std::chrono::steady_clock::now() - start;
}

bool Untouched(const std::vector<std::uint8_t>& buffer) {
  return std::all_of(buffer.begin(), buffer.end(),
                     [](std::uint8_t byte) { return byte == kUntouched; });
}

// Message 133 names the kind of failure in the program's own words.
constexpr const char* kUnreachable = "カードに接続できません";
constexpr const char* kNoAnswer = "カードが応答しません";
constexpr const char* kCut = "転送が途中で切れました";

void ExpectCommunicationFailure(const Download& download, std::string_view text) {
  EXPECT_EQ(download.result.status, DownloadStatus::Failed);
  EXPECT_EQ(download.result.count, 0u);
  ASSERT_EQ(download.host.messages.size(), 1u);
  const testing::ShownMessage& shown = download.host.messages[0];
  EXPECT_EQ(shown.id, 133);
  EXPECT_EQ(shown.style, ui::MessageStyle::Report);
  EXPECT_EQ(shown.args, std::vector<std::string>{std::string(text)});
  // Nothing that arrived before the failure may be taken for the file.
  EXPECT_TRUE(Untouched(download.buffer));
}

struct SizeCase {
  const char* label;
  std::size_t fileSize;
  std::size_t capacity;
  std::size_t expectedCount;
  bool expectedExceeds;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.label; }

class DownloadSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DownloadSizeTest, StoresTheFileUpToCapacityAndSaysWhenItWasLonger) {
  const SizeCase& c = GetParam();
  FakeCardProcess card;
  ASSERT_TRUE(card.running());
  const std::string content = Pattern(c.fileSize);
  card.PutFile("ADDON/CAPTURE.LOG", content);

  Download download;
  RunDownload(download, card.HostAndPort(), "ADDON/CAPTURE.LOG", c.capacity);

  EXPECT_EQ(download.result.status, DownloadStatus::Ok);
  EXPECT_EQ(download.result.count, c.expectedCount);
  EXPECT_EQ(download.result.exceedsCapacity, c.expectedExceeds);
  EXPECT_EQ(Text(std::span(download.buffer).first(c.expectedCount)),
            content.substr(0, c.expectedCount));
  EXPECT_TRUE(download.host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, DownloadSizeTest,
                         ::testing::Values(SizeCase{"LongerThanCapacity", 200, 128, 128, true},
                                           SizeCase{"ExactlyCapacity", 128, 128, 128, false},
                                           SizeCase{"OneByteOver", 129, 128, 128, true},
                                           SizeCase{"SmallerThanCapacity", 8, 24576, 8, false},
                                           SizeCase{"LargestProgram", 154398, 154398, 154398,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.label); });

// An error page is not the file, nor is an empty reply; either is a missing file, which is no
// communication failure.
TEST(DownloadTest, NonSuccessStatusOrEmptyFileIsMissingAndShowsNoMessage) {
  struct Case {
    const char* label;
    std::vector<std::string> misbehave;
    std::optional<std::string> file;  // what the card holds as flag.log
  };
  for (const Case& c : {Case{"status 404", {}, std::nullopt},
                        Case{"status 500", {"get-status=500"}, "1"}, Case{"empty file", {}, ""}}) {
    SCOPED_TRACE(c.label);
    FakeCardProcess card(c.misbehave);
    ASSERT_TRUE(card.running());
    if (c.file) card.PutFile("flag.log", *c.file);

    Download download;
    RunDownload(download, card.HostAndPort(), "flag.log", 128);

    EXPECT_EQ(download.result.status, DownloadStatus::Missing);
    EXPECT_EQ(download.result.count, 0u);
    EXPECT_FALSE(download.result.exceedsCapacity);
    EXPECT_TRUE(download.host.messages.empty());
    EXPECT_TRUE(Untouched(download.buffer));
  }
}

TEST(DownloadTest, FetchesPercentEncodedJapaneseNames) {
  FakeCardProcess card;
  ASSERT_TRUE(card.running());
  card.PutFile("性格.LOG", "CHARA-01");
  card.PutFile("ADDON/サーボ01.LOG", Pattern(128));

  const auto chara = EncodeCardNamePercent("性格.LOG", 32);
  const auto servoLog = EncodeCardNamePercent("サーボ01.LOG", 58);
  ASSERT_TRUE(chara && servoLog);

  Download first;
  RunDownload(first, card.HostAndPort(), chara->text, 8);
  EXPECT_EQ(Text(std::span(first.buffer).first(first.result.count)), "CHARA-01");

  Download second;
  RunDownload(second, card.HostAndPort(), "ADDON/" + servoLog->text, 128);
  EXPECT_EQ(Text(std::span(second.buffer).first(second.result.count)), Pattern(128));

  const auto requests = card.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].RequestLine(), "GET /" + chara->text + " HTTP/1.1");
  EXPECT_EQ(requests[1].RequestLine(), "GET /ADDON/" + servoLog->text + " HTTP/1.1");
}

TEST(DownloadTest, ConnectionDroppedMidBodyIsAFailureNotAShortFile) {
  FakeCardProcess card({"drop-body"});
  ASSERT_TRUE(card.running());
  card.PutFile("mainP.KPX", Pattern(154398));

  Download download;
  RunDownload(download, card.HostAndPort(), "mainP.KPX", 154398);

  ExpectCommunicationFailure(download, kCut);
}

TEST(DownloadTest, RefusedConnectionSaysTheCardCannotBeReached) {
  FakeCardProcess card({"refuse"});
  ASSERT_TRUE(card.running());

  Download download;
  RunDownload(download, card.HostAndPort(), "STARTUP.XML", 24576);

  ExpectCommunicationFailure(download, kUnreachable);
}

// The busy scope hears how far the file has come, against the length the card announced.
TEST(DownloadTest, ProgressCountsUpToTheAnnouncedLength) {
  FakeCardProcess card;
  ASSERT_TRUE(card.running());
  card.PutFile("mainP.KPX", Pattern(154398));

  Download download;
  RunDownload(download, card.HostAndPort(), "mainP.KPX", 154398);

  ASSERT_EQ(download.result.status, DownloadStatus::Ok);
  EXPECT_EQ(download.host.busyItems, std::vector<std::string>{"mainP.KPX"});
  ASSERT_FALSE(download.host.progresses.empty());
  std::uint64_t before = 0;
  for (const ui::BusyProgress& progress : download.host.progresses) {
    EXPECT_GE(progress.bytes, before);
    before = progress.bytes;
    if (progress.total) {
      EXPECT_EQ(*progress.total, 154398u);
    }
    EXPECT_LE(progress.bytes, 154398u);
  }
}

#ifdef _WIN32
// Wine's WinINet does not break off a call when its handles are closed from another thread:
// the call ends at WinINet's own receive limit, which the client sets to the stall bound.
// Windows itself ends it at the close.
constexpr std::chrono::seconds kLetGoWithin{20};
#else
constexpr std::chrono::seconds kLetGoWithin{10};
#endif

// A user who stops a transfer from a silent card: the client lets go of the connection at
// once (the card sees it closed), the download fails, and no message follows.
TEST(DownloadTest, CancelledByTheUserLetsGoOfTheConnectionWithoutAMessage) {
  FakeCardProcess card({"hang"});
  ASSERT_TRUE(card.running());

  Download download;
  // The user presses Cancel once the card holds the request.
  download.host.onPoll = [&card] { return card.Requests().empty(); };
  RunDownload(download, card.HostAndPort(), "STARTUP.XML", 24576);

  EXPECT_EQ(download.result.status, DownloadStatus::Failed);
  EXPECT_TRUE(download.host.messages.empty());
  EXPECT_TRUE(Untouched(download.buffer));
  EXPECT_LT(download.took, std::chrono::seconds(2)) << "the user waited for the connection to go";
  EXPECT_TRUE(card.WaitForHeldConnectionsClosed(1, kLetGoWithin)) << "the connection stayed open";
}

// A card that keeps sending a byte now and then never stalls; only the overall deadline ends
// the exchange, and the bytes it sent are not the file.
TEST(DownloadTest, DrippingCardIsCutOffByTheDeadline) {
  FakeCardProcess card({"drip=1000"});
  ASSERT_TRUE(card.running());
  card.PutFile("STARTUP.XML", Pattern(64));  // a minute's worth of bytes

  Download download;
  RunDownload(download, card.HostAndPort(), "STARTUP.XML", 128,
              {.connect = std::chrono::seconds(5),
               .stall = std::chrono::seconds(15),
               .total = std::chrono::seconds(3)});

  ExpectCommunicationFailure(download, kNoAnswer);
}

#ifdef _WIN32
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
Socket NewSocket(bool nonBlocking) {
  const Socket created = socket(AF_INET, SOCK_STREAM, 0);
  u_long on = 1;
  if (created != kNoSocket && nonBlocking && ioctlsocket(created, FIONBIO, &on) != 0) {
    closesocket(created);
    return kNoSocket;
  }
  return created;
}
void CloseSocket(Socket socket) { closesocket(socket); }
bool ConnectStarted(Socket socket, const sockaddr_in& address) {
  return connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
         WSAGetLastError() == WSAEWOULDBLOCK;
}
bool Connects(Socket socket, int ms) {
  WSAPOLLFD entry{socket, POLLWRNORM, 0};
  return WSAPoll(&entry, 1, ms) != 0;
}
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
Socket NewSocket(bool nonBlocking) {
  return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
}
void CloseSocket(Socket socket) { close(socket); }
bool ConnectStarted(Socket socket, const sockaddr_in& address) {
  return connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
         errno == EINPROGRESS;
}
bool Connects(Socket socket, int ms) {
  pollfd entry{socket, POLLOUT, 0};
  return poll(&entry, 1, ms) != 0;
}
#endif

// A listening socket on 127.0.0.1 whose accept queue is full and never drained. Linux drops
// the SYN of any further connection rather than refusing it, so a client's connect hangs
// until its own connect time-out, as it would for a card that is not on the network. (A
// Windows build runs under Wine, whose sockets are Linux's.)
class FullListener {
 public:
  FullListener() {
#ifdef _WIN32
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
    started_ = true;
#endif
    listener_ = NewSocket(false);
    if (listener_ == kNoSocket) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 0) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    // How many connections a backlog of 0 admits is the kernel's business, so connect until
    // one hangs: that one proves the queue is full. On loopback a connect the queue takes
    // completes at once, so the wait below is generous.
    for (int attempt = 0; attempt < 16 && !full_; ++attempt) {
      const Socket filler = NewSocket(true);
      if (filler == kNoSocket) return;
      fillers_.push_back(filler);
      if (!ConnectStarted(filler, address)) return;
      full_ = !Connects(filler, 1000);
    }
  }
  ~FullListener() {
    for (const Socket filler : fillers_) CloseSocket(filler);
    if (listener_ != kNoSocket) CloseSocket(listener_);
#ifdef _WIN32
    if (started_) WSACleanup();
#endif
  }
  FullListener(const FullListener&) = delete;
  FullListener& operator=(const FullListener&) = delete;

  bool full() const { return full_; }
  std::string HostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
#ifdef _WIN32
  bool started_ = false;
#endif
  Socket listener_ = kNoSocket;
  unsigned port_ = 0;
  std::vector<Socket> fillers_;
  bool full_ = false;
};

// The three tests below run a time-out at its real default and are the only ones that time
// an exchange: a user must never wait longer than these bounds for a card.

// A card that takes the request and never answers fails at the 15-second stall bound.
TEST(DownloadTest, SilentCardFailsWithinTheStallBound) {
  FakeCardProcess card({"hang"});
  ASSERT_TRUE(card.running());

  Download download;
  RunDownload(download, card.HostAndPort(), "STARTUP.XML", 24576);

  ExpectCommunicationFailure(download, kNoAnswer);
  EXPECT_GE(download.took, std::chrono::seconds(14));
  EXPECT_LT(download.took, std::chrono::seconds(20));
}

// A byte every 5 seconds keeps the stall bound at bay; the 60-second deadline ends it.
TEST(DownloadTest, DrippingCardFailsAtTheDefaultDeadline) {
  FakeCardProcess card({"drip=5000"});
  ASSERT_TRUE(card.running());
  card.PutFile("STARTUP.XML", Pattern(64));

  Download download;
  RunDownload(download, card.HostAndPort(), "STARTUP.XML", 128);

  ExpectCommunicationFailure(download, kNoAnswer);
  EXPECT_GE(download.took, std::chrono::seconds(59));
  EXPECT_LT(download.took, std::chrono::seconds(80));
}

TEST(DownloadTest, UnansweredConnectFailsAtTheDefaultConnectTimeout) {
  testing::BypassProxies();
  const FullListener card;
  ASSERT_TRUE(card.full()) << "no connection to 127.0.0.1 was held back by a full queue";

  Download download;
  RunDownload(download, card.HostAndPort(), "STARTUP.XML", 24576);

  // The time it took shows which limit ended it.
  ExpectCommunicationFailure(download, kNoAnswer);
  EXPECT_GE(download.took, std::chrono::milliseconds(4500));
  EXPECT_LT(download.took, std::chrono::seconds(10));
}

}  // namespace
}  // namespace zelvan::card
