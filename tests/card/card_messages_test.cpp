#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "card/card_transfer.h"
#include "fake_card_process.h"
#include "platform/http.h"
#include "test_doubles.h"

namespace zelvan::card {
namespace {

using testing::Bytes;
using testing::FixedClock;
using testing::RecordingHost;

// Answers each exchange from a script and notes how many busy scopes were open during it.
// Before answering it asks the watch once, as the real client does while it waits, and ends
// the exchange as cancelled when the watch says stop.
class ScriptedHttpClient final : public platform::HttpClient {
 public:
  ScriptedHttpClient(const RecordingHost& host, std::vector<platform::HttpResult> script,
                     std::string getBody = "SUCCESS")
      : host_(host), script_(std::move(script)), getBody_(std::move(getBody)) {}

  platform::HttpResult Get(std::string_view, const platform::HttpSink& sink,
                           const platform::HttpWatch& watch) override {
    platform::HttpResult result = Next(watch, {{.bytes = 3, .total = 7}});
    if (result.ok()) sink(result.status, Bytes(getBody_));
    return result;
  }
  platform::HttpResult Post(std::string_view, std::string_view, std::span<const std::uint8_t> body,
                            const platform::HttpSink&, const platform::HttpWatch& watch) override {
    // The form's head, then 8 bytes past it, then the whole request: the last 40 bytes of the
    // test's body are its last 8 file bytes and the form's 32-byte end.
    const std::uint64_t size = body.size();
    return Next(watch, {{.bytes = 0, .total = size},
                        {.bytes = size - 40, .total = size},
                        {.bytes = size, .total = size}});
  }

  std::vector<int> busyDepths;  // one per exchange

 private:
  platform::HttpResult Next(const platform::HttpWatch& watch,
                            const std::vector<platform::HttpProgress>& progress) {
    busyDepths.push_back(host_.busyDepth);
    if (script_.empty()) {
      ADD_FAILURE() << "an exchange beyond the script";
      return {};
    }
    platform::HttpResult next = script_.front();
    script_.erase(script_.begin());
    for (const platform::HttpProgress& point : progress) {
      if (watch && !watch(point)) {
        next = {};
        next.failure = platform::HttpFailure::Cancelled;
        break;
      }
    }
    return next;
  }

  const RecordingHost& host_;
  std::vector<platform::HttpResult> script_;
  std::string getBody_;
};

platform::HttpResult Answered(int status) {
  platform::HttpResult result;
  result.status = status;
  return result;
}

// The client's own description comes along, as libcurl's would; it must never be shown.
platform::HttpResult Failed(platform::HttpFailure failure) {
  platform::HttpResult result;
  result.failure = failure;
  result.detail = "Failed to connect to flashair port 80: Connection refused\r\n";
  return result;
}

using Operation = std::function<void(CardTransfer&)>;

const Operation kDownload = [](CardTransfer& transfer) {
  std::vector<std::uint8_t> buffer(16);
  EXPECT_EQ(transfer.DownloadFile("STARTUP.XML", buffer).status, DownloadStatus::Failed);
};
const Operation kUpload = [](CardTransfer& transfer) {
  EXPECT_FALSE(transfer.UploadFile("ADDON", "SERVO.LOG", Bytes("data"), true));
};

struct TextCase {
  const char* label;
  Operation operation;
  std::vector<platform::HttpResult> script;
  const char* shown;
};

// Message 133's brackets say in the program's own words what went wrong, by the kind of
// failure, whichever exchange it was.
TEST(CardMessagesTest, FailureTextNamesTheKindOfFailure) {
  using platform::HttpFailure;
  for (const TextCase& c : {
           TextCase{"download refused",
                    kDownload,
                    {Failed(HttpFailure::Unreachable)},
                    "カードに接続できません"},
           TextCase{"download silent",
                    kDownload,
                    {Failed(HttpFailure::NoAnswer)},
                    "カードが応答しません"},
           TextCase{
               "download cut", kDownload, {Failed(HttpFailure::Cut)}, "転送が途中で切れました"},
           TextCase{"parameters unreachable",
                    kUpload,
                    {Failed(HttpFailure::Unreachable)},
                    "カードに接続できません"},
           TextCase{"post cut",
                    kUpload,
                    {Answered(200), Failed(HttpFailure::Cut)},
                    "転送が途中で切れました"},
           TextCase{"post other",
                    kUpload,
                    {Answered(200), Failed(HttpFailure::Other)},
                    "カードとの通信でエラーが発生しました"},
           TextCase{"post refused by status",
                    kUpload,
                    {Answered(200), Answered(507)},
                    "カードがエラーを返しました(HTTP 507)"},
       }) {
    SCOPED_TRACE(c.label);
    RecordingHost host;
    ScriptedHttpClient http(host, c.script);
    const FixedClock clock;
    CardTransfer transfer({host, http, clock, "flashair"});
    c.operation(transfer);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].id, 133);
    EXPECT_EQ(host.messages[0].args, std::vector<std::string>{c.shown});
  }
}

// Every exchange runs inside a busy scope, and no message box comes up under a wait cursor.
TEST(CardMessagesTest, ExchangesRunBusyAndMessagesDoNot) {
  RecordingHost host;
  ScriptedHttpClient http(host, {Failed(platform::HttpFailure::Unreachable), Answered(200),
                                 Failed(platform::HttpFailure::Cut)});
  const FixedClock clock;
  CardTransfer transfer({host, http, clock, "flashair"});

  std::vector<std::uint8_t> buffer(16);
  EXPECT_EQ(transfer.DownloadFile("STARTUP.XML", buffer).status, DownloadStatus::Failed);
  EXPECT_FALSE(transfer.UploadFile("", "STARTUP.XML", Bytes("data"), true));

  EXPECT_EQ(http.busyDepths, (std::vector<int>{1, 1, 1}));
  ASSERT_EQ(host.messages.size(), 2u);
  for (const testing::ShownMessage& shown : host.messages) EXPECT_EQ(shown.busyDepth, 0);
  EXPECT_EQ(host.busyDepth, 0);
}

// The busy scope names the file as the user knows it (a percent-encoded name decoded, an
// upload with its folder) and hears how far each exchange has come.
TEST(CardMessagesTest, BusyScopesNameTheFileAndHearTheProgress) {
  RecordingHost host;
  ScriptedHttpClient http(host, {Answered(200), Answered(200), Answered(200)}, "SUCCESS");
  const FixedClock clock;
  CardTransfer transfer({host, http, clock, "flashair"});

  std::vector<std::uint8_t> buffer(16);
  (void)transfer.DownloadFile("%E6%80%A7%E6%A0%BC%2E%4C%4F%47", buffer);
  EXPECT_TRUE(transfer.UploadFile("ADDON", "REMOTE.LOG", Bytes("0123456789abcdef"), true));

  // An upload's two exchanges are one transfer to the user.
  EXPECT_EQ(host.busyItems, (std::vector<std::string>{"性格.LOG", "ADDON/REMOTE.LOG"}));
  // An upload counts the file's bytes, not the form's, and says when the card's answer is due.
  ASSERT_EQ(host.progresses.size(), 5u);
  EXPECT_EQ(host.progresses[0].bytes, 3u);
  EXPECT_EQ(host.progresses[0].total, 7u);
  const struct {
    std::uint64_t bytes;
    bool awaiting;
  } upload[] = {{0, false}, {8, false}, {16, true}};
  for (std::size_t i = 0; i < 3; ++i) {
    const ui::BusyProgress& shown = host.progresses[2 + i];
    EXPECT_EQ(shown.bytes, upload[i].bytes) << i;
    EXPECT_EQ(shown.total, 16u) << i;
    EXPECT_EQ(shown.awaitingAnswer, upload[i].awaiting) << i;
  }
}

// A user who cancels knows why the exchange stopped: it fails as a communication failure
// would, but no message 133 follows, whatever reportErrors says.
TEST(CardMessagesTest, ACancelledExchangeFailsWithoutAMessage) {
  struct Case {
    const char* label;
    Operation operation;
    std::vector<platform::HttpResult> script;
    int cancelAtPoll;
    std::size_t exchanges;
  };
  for (const Case& c : {
           Case{"download", kDownload, {Answered(200)}, 1, 1},
           Case{"parameter request", kUpload, {Answered(200)}, 1, 1},
           Case{"post", kUpload, {Answered(200), Answered(200)}, 2, 2},
       }) {
    SCOPED_TRACE(c.label);
    RecordingHost host;
    host.onPoll = [&host, at = c.cancelAtPoll] { return host.polls < at; };
    ScriptedHttpClient http(host, c.script);
    const FixedClock clock;
    CardTransfer transfer({host, http, clock, "flashair"});
    c.operation(transfer);
    EXPECT_EQ(http.busyDepths.size(), c.exchanges);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.busyDepth, 0);
  }
}

}  // namespace
}  // namespace zelvan::card
