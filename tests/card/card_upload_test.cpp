#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "card/card_names.h"
#include "card/card_transfer.h"
#include "fake_card_process.h"
#include "platform/http.h"
#include "test_doubles.h"

namespace zelvan::card {
namespace {

using testing::Bytes;
using testing::FakeCardProcess;
using testing::FixedClock;
using testing::RecordingHost;

// Zero bytes, a line break and a delimiter's start inside the data: the card must store them
// as they are.
const std::string kRemoteLog("\x00\x10\x00\x00\r\n--\x00\xFF\x7F\x80\x00\x00\x01\x00", 16);

struct Upload {
  bool ok = false;
  RecordingHost host;
};

void RunUpload(Upload& upload, const FakeCardProcess& card, std::string_view folder,
               std::string_view name, std::string_view data, bool reportErrors,
               platform::HttpTimeouts timeouts = {}) {
  platform::SystemHttpClient http(timeouts);
  const FixedClock clock;  // 2021-10-23 17:45:30
  CardTransfer transfer({upload.host, http, clock, card.HostAndPort()});
  upload.ok = transfer.UploadFile(folder, name, Bytes(data), reportErrors);
}

struct FolderCase {
  const char* label;
  const char* folder;
  const char* queryTail;  // the bytes after "WRITEPROTECT=OFF&"
  const char* storedAs;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.label; }

class UploadFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UploadFolderTest, QueryCarriesTheFolderBytesAndTheTimestamp) {
  const FolderCase& c = GetParam();
  FakeCardProcess card;
  ASSERT_TRUE(card.running());

  Upload upload;
  RunUpload(upload, card, c.folder, "REMOTE.LOG", kRemoteLog, true);

  EXPECT_TRUE(upload.ok);
  EXPECT_TRUE(upload.host.messages.empty());
  const auto requests = card.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].RequestLine(),
            std::string("GET /upload.cgi?WRITEPROTECT=OFF&") + c.queryTail + " HTTP/1.1");
  EXPECT_EQ(card.StoredFile(c.storedAs), kRemoteLog);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UploadFolderTest,
    ::testing::Values(FolderCase{"Root", "", "UPDIR=/&FTIME=0x53578DAF", "REMOTE.LOG"},
                      FolderCase{"Addon", "ADDON", "UPDIR=/ADDON&FTIME=0x53578DAF",
                                 "ADDON/REMOTE.LOG"},
                      // ソ = 83 5C, ラ = 83 89, ン = 83 93 in CP932, sent unescaped.
                      FolderCase{"JapaneseFolderAsCp932", "ソラン/base",
                                 "UPDIR=/\x83\x5C\x83\x89\x83\x93/base&FTIME=0x53578DAF",
                                 "ソラン/base/REMOTE.LOG"}),
    [](const auto& info) { return std::string(info.param.label); });

#ifdef _WIN32
// WinINet sends a request path in the system's code page, which carries the folder's CP932
// bytes unchanged only where it is 932. Elsewhere (a Windows of another language) the trail
// byte 0x5C of ソ would go out as "/" and the file would land in another folder: nothing may
// go out then, and the user hears that the transfer failed. Run under both kinds of system.
TEST(UploadTest, JapaneseFolderGoesOutByteForByteOrNotAtAll) {
  FakeCardProcess card;
  ASSERT_TRUE(card.running());

  Upload upload;
  RunUpload(upload, card, "ソラン/base", "REMOTE.LOG", kRemoteLog, true);

  const auto requests = card.Requests();
  if (GetACP() == 932) {
    EXPECT_TRUE(upload.ok);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].RequestLine(),
              "GET /upload.cgi?WRITEPROTECT=OFF&UPDIR=/\x83\x5C\x83\x89\x83\x93/base"
              "&FTIME=0x53578DAF HTTP/1.1");
    EXPECT_EQ(card.StoredFile("ソラン/base/REMOTE.LOG"), kRemoteLog);
  } else {
    EXPECT_FALSE(upload.ok);
    EXPECT_TRUE(requests.empty()) << requests.front().RequestLine();
    ASSERT_EQ(upload.host.messages.size(), 1u);
    EXPECT_EQ(upload.host.messages[0].id, 133);
  }
}
#endif

TEST(UploadTest, PostsTheCardsTwoDelimiterBodyByteForByte) {
  FakeCardProcess card;
  ASSERT_TRUE(card.running());

  Upload upload;
  RunUpload(upload, card, "ADDON", "REMOTE.LOG", kRemoteLog, true);
  ASSERT_TRUE(upload.ok);

  const std::string expectedBody =
      "--========================\r\n"
      "Content-Disposition: form-data; name=\"upload.cgi\";filename=\"REMOTE.LOG\"\r\n"
      "--========================\r\n"
      "\r\n" +
      kRemoteLog + "\r\n--========================--\r\n";
  ASSERT_EQ(expectedBody.size(), 179u);

  const auto requests = card.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const testing::WireRequest& post = requests[1];
  EXPECT_EQ(post.RequestLine(), "POST /upload.cgi HTTP/1.1");
  EXPECT_EQ(post.body, expectedBody);
  const std::string contentType =
      "\r\nContent-Type: multipart/form-data;boundary=========================\r\n";
  EXPECT_NE(post.head.find(contentType), std::string::npos) << post.head;
  EXPECT_EQ(post.head.find("Content-Type:", post.head.find(contentType) + contentType.size()),
            std::string::npos)
      << "a second Content-Type line";
  EXPECT_NE(post.head.find("\r\nContent-Length: 179\r\n"), std::string::npos) << post.head;
  EXPECT_EQ(post.head.find("Expect:"), std::string::npos) << post.head;
  EXPECT_EQ(post.head.find("Transfer-Encoding:"), std::string::npos) << post.head;

  EXPECT_EQ(card.StoredFile("ADDON/REMOTE.LOG"), kRemoteLog);
}

TEST(UploadTest, LargestProgramRoundTripsUnderItsJapaneseName) {
  FakeCardProcess card;
  ASSERT_TRUE(card.running());
  std::string program(154398, '\0');
  for (std::size_t i = 0; i < program.size(); ++i) program[i] = static_cast<char>(i % 253);
  const auto name = EncodeCardNameUtf8("ソランmain0716.KPX");
  ASSERT_TRUE(name);

  Upload upload;
  RunUpload(upload, card, "", *name, program, true);
  ASSERT_TRUE(upload.ok);
  EXPECT_EQ(card.StoredFile("ソランmain0716.KPX"), program);

  RecordingHost host;
  platform::SystemHttpClient http;
  const FixedClock clock;
  CardTransfer transfer({host, http, clock, card.HostAndPort()});
  std::vector<std::uint8_t> buffer(154398);
  const auto path = EncodeCardNamePercent("ソランmain0716.KPX", 256);
  ASSERT_TRUE(path);
  const DownloadResult result = transfer.DownloadFile(path->text, buffer);
  EXPECT_EQ(result.status, DownloadStatus::Ok);
  EXPECT_EQ(result.count, program.size());
  EXPECT_FALSE(result.exceedsCapacity);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), program);
  EXPECT_TRUE(host.messages.empty());
}

// A settings file goes up, then down again: only the bytes the card returns count as written,
// and only a read-back that arrived whole says what the card now holds.
struct ReadBackCase {
  const char* label;
  const char* misbehaviour;  // empty: a card that keeps what it is sent
  bool written;
  CardTransfer::CardHolds holds;
  const char* bracket;  // message 133's bracket text; empty when no message is shown
  std::size_t requests;
};

void PrintTo(const ReadBackCase& c, std::ostream* out) { *out << c.label; }

class ReadBackTest : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(ReadBackTest, OnlyTheBytesTheCardReturnsCountAsWritten) {
  const ReadBackCase& c = GetParam();
  FakeCardProcess card(*c.misbehaviour ? std::vector<std::string>{c.misbehaviour}
                                       : std::vector<std::string>{});
  ASSERT_TRUE(card.running());
  const std::string record = "ABCDEFGHIJKLMNOPQRSTUVWX";
  RecordingHost host;
  platform::SystemHttpClient http;
  const FixedClock clock;
  CardTransfer transfer({host, http, clock, card.HostAndPort()});

  const CardTransfer::CheckedUpload upload =
      transfer.UploadAndReadBack("", "CHARA.DAT", Bytes(record));

  EXPECT_EQ(upload.written, c.written);
  EXPECT_EQ(upload.holds, c.holds);
  if (c.holds == CardTransfer::CardHolds::Known) {
    const std::string held(upload.readBack.begin(), upload.readBack.end());
    EXPECT_EQ(held, c.written ? record : record.substr(0, record.size() - 1));
  }
  if (*c.bracket == '\0') {
    EXPECT_TRUE(host.messages.empty());
  } else {
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].id, 133);
    EXPECT_EQ(host.messages[0].busyDepth, 0);
    EXPECT_EQ(host.messages[0].args, std::vector<std::string>{c.bracket});
  }
  EXPECT_EQ(card.Requests().size(), c.requests);
  if (c.requests == 3u) {
    EXPECT_EQ(card.Requests()[2].RequestLine(), "GET /%43%48%41%52%41%2E%44%41%54 HTTP/1.1");
  }
  EXPECT_EQ(host.busyScopesTaken, 1);
}

using enum CardTransfer::CardHolds;
INSTANTIATE_TEST_SUITE_P(
    Cards, ReadBackTest,
    ::testing::Values(ReadBackCase{"KeepsWhatItIsSent", "", true, Known, "", 3},
                      ReadBackCase{"StoresLessThanSent", "store-short", false, Known,
                                   "カードに保存された内容が書き出した内容と違います", 3},
                      ReadBackCase{"RefusesTheReadBack", "get-status=500", false, Unknown,
                                   "カードがエラーを返しました(HTTP 500)", 3},
                      ReadBackCase{"CutsTheReadBack", "drop-body", false, Unknown,
                                   "転送が途中で切れました", 3},
                      ReadBackCase{"RedirectsThePost", "post-status=307", false, Unchanged,
                                   "カードがエラーを返しました(HTTP 307)", 2},
                      ReadBackCase{"RefusesTheParameters", "reply=ERROR", false, Unchanged, "", 1}),
    [](const auto& info) { return std::string(info.param.label); });

struct ReplyCase {
  const char* label;
  const char* reply;
  bool accepted;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.label; }

class ParameterReplyTest : public ::testing::TestWithParam<ReplyCase> {};

// Only a reply that begins with "SUCCESS" lets the file go out; any other reply fails quietly.
TEST_P(ParameterReplyTest, OnlySuccessLetsThePostGoOut) {
  const ReplyCase& c = GetParam();
  FakeCardProcess card({std::string("reply=") + c.reply});
  ASSERT_TRUE(card.running());

  Upload upload;
  RunUpload(upload, card, "ADDON", "SERVO.LOG", std::string(128, '\0'), true);

  EXPECT_EQ(upload.ok, c.accepted);
  EXPECT_TRUE(upload.host.messages.empty());
  EXPECT_EQ(card.Requests().size(), c.accepted ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Replies, ParameterReplyTest,
                         ::testing::Values(ReplyCase{"Success", "SUCCESS", true},
                                           ReplyCase{"SuccessThenMore",
                                                     "SUCCESS, and more text than sixteen bytes",
                                                     true},
                                           ReplyCase{"ShortOfSuccess", "SUCCES", false},
                                           ReplyCase{"Error", "ERROR", false},
                                           ReplyCase{"Empty", "", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(UploadTest, ParameterRequestFailureShowsMessageOnlyWhenAsked) {
  FakeCardProcess card({"refuse"});
  ASSERT_TRUE(card.running());
  for (const bool reportErrors : {true, false}) {
    SCOPED_TRACE(reportErrors ? "reportErrors" : "quiet");
    Upload upload;
    RunUpload(upload, card, "ADDON", "SERVO.LOG", std::string(128, '\0'), reportErrors);

    EXPECT_FALSE(upload.ok);
    if (reportErrors) {
      ASSERT_EQ(upload.host.messages.size(), 1u);
      EXPECT_EQ(upload.host.messages[0].id, 133);
      EXPECT_EQ(upload.host.messages[0].args, std::vector<std::string>{"カードに接続できません"});
    } else {
      EXPECT_TRUE(upload.host.messages.empty());
    }
  }
}

struct PostCase {
  const char* label;
  const char* misbehave;
  bool accepted;
  const char* text;  // what stands in message 133; nullptr: any non-empty text
};

void PrintTo(const PostCase& c, std::ostream* out) { *out << c.label; }

class PostOutcomeTest : public ::testing::TestWithParam<PostCase> {};

// A failed POST is always reported, whatever reportErrors says: the parameters went through,
// so the user must learn that the file did not.
TEST_P(PostOutcomeTest, FailedPostIsReportedEvenWhenQuiet) {
  const PostCase& c = GetParam();
  FakeCardProcess card({c.misbehave});
  ASSERT_TRUE(card.running());

  Upload upload;
  RunUpload(upload, card, "ADDON", "REMOTE.LOG", kRemoteLog, false,
            platform::HttpTimeouts{std::chrono::milliseconds(5000), std::chrono::seconds(1)});

  EXPECT_EQ(upload.ok, c.accepted);
  EXPECT_EQ(card.Requests().size(), 2u);
  if (c.accepted) {
    EXPECT_TRUE(upload.host.messages.empty());
    EXPECT_EQ(card.StoredFile("ADDON/REMOTE.LOG"), kRemoteLog);
    return;
  }
  EXPECT_EQ(card.StoredFile("ADDON/REMOTE.LOG"), std::nullopt);
  ASSERT_EQ(upload.host.messages.size(), 1u);
  EXPECT_EQ(upload.host.messages[0].id, 133);
  ASSERT_EQ(upload.host.messages[0].args.size(), 1u);
  if (c.text) {
    EXPECT_EQ(upload.host.messages[0].args[0], c.text);
  } else {
    EXPECT_FALSE(upload.host.messages[0].args[0].empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, PostOutcomeTest,
    ::testing::Values(
        PostCase{"DroppedMidBody", "drop-post", false, "転送が途中で切れました"},
        PostCase{"NeverAnswered", "hang-post", false, "カードが応答しません"},
        PostCase{"ServerError", "post-status=500", false, "カードがエラーを返しました(HTTP 500)"},
        PostCase{"NotFound", "post-status=404", false, "カードがエラーを返しました(HTTP 404)"},
        PostCase{"SeeOtherCountsAsTaken", "post-status=303", true, nullptr},
        PostCase{"TemporaryRedirectIsNotTaken", "post-status=307", false,
                 "カードがエラーを返しました(HTTP 307)"},
        PostCase{"PermanentRedirectIsNotTaken", "post-status=308", false,
                 "カードがエラーを返しました(HTTP 308)"},
        PostCase{"MovedIsNotTaken", "post-status=301", false,
                 "カードがエラーを返しました(HTTP 301)"}),
    [](const auto& info) { return std::string(info.param.label); });

// The quiet form, for a worker: it never touches a window, keeps what message 133 would have
// said for the UI thread, and tells a card that refused from one that failed. A cancel set by
// the UI thread ends the exchange without words: the user knows why it stopped.
TEST(UploadTest, QuietFormKeepsTheFailureForTheCallerInsteadOfShowingIt) {
  struct Case {
    const char* label;
    std::vector<std::string> misbehave;
    bool cancelled;
    CardTransfer::UploadStatus status;
    const char* failure;
  };
  using enum CardTransfer::UploadStatus;
  for (const Case& c : {
           Case{"taken", {}, false, Taken, ""},
           Case{"no card", {"refuse"}, false, Failed, "カードに接続できません"},
           Case{"refused parameters", {"reply=ERROR"}, false, Refused, ""},
           Case{"failed post",
                {"post-status=500"},
                false,
                Failed,
                "カードがエラーを返しました(HTTP 500)"},
           Case{"cancelled while the card holds the post", {"post-delay=5000"}, true, Failed, ""},
       }) {
    SCOPED_TRACE(c.label);
    FakeCardProcess card(c.misbehave);
    ASSERT_TRUE(card.running());
    platform::SystemHttpClient http(
        platform::HttpTimeouts{std::chrono::milliseconds(1000), std::chrono::seconds(10)});
    const FixedClock clock;
    std::atomic<bool> cancel = false;
    CardTransfer transfer(QuietCardLink{http, clock, card.HostAndPort(), cancel});

    const auto started = std::chrono::steady_clock::now();
    std::jthread canceller;
    if (c.cancelled) {
      canceller = std::jthread([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
      });
    }
    EXPECT_EQ(transfer.UploadFileStatus("ADDON", "SERVO.LOG", Bytes(kRemoteLog), true), c.status);
    EXPECT_EQ(transfer.Failure(), c.failure);
    // A card that holds its answer has stored the file already; a cancelled exchange still
    // counts as failed, as nobody heard the card take it.
    if (!c.cancelled) {
      EXPECT_EQ(card.StoredFile("ADDON/SERVO.LOG").has_value(), c.status == Taken);
    }
    if (c.cancelled) {
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4))
          << "the cancel flag did not end the exchange";
    }
  }
}

// The overall deadline holds for the POST too. The stall bound is set past the test's own time
// limit, so only the deadline can end this exchange with a time-out.
TEST(UploadTest, NeverAnsweredPostIsCutOffByTheDeadline) {
  FakeCardProcess card({"hang-post"});
  ASSERT_TRUE(card.running());

  Upload upload;
  RunUpload(upload, card, "ADDON", "REMOTE.LOG", kRemoteLog, false,
            {.connect = std::chrono::seconds(5),
             .stall = std::chrono::minutes(10),
             .total = std::chrono::seconds(3)});

  EXPECT_FALSE(upload.ok);
  ASSERT_EQ(upload.host.messages.size(), 1u);
  EXPECT_EQ(upload.host.messages[0].id, 133);
  EXPECT_EQ(upload.host.messages[0].args, std::vector<std::string>{"カードが応答しません"});
}

// A name or folder that would break out of its place in the request is refused before
// anything is sent.
TEST(UploadTest, RefusesNamesAndFoldersTheRequestCannotCarry) {
  FakeCardProcess card;
  ASSERT_TRUE(card.running());
  struct Case {
    const char* label;
    const char* folder;
    const char* name;
  };
  for (const Case& c :
       {Case{"quote in name", "", "A\"B.LOG"},
        Case{"line break in name", "", "A\r\nX-Injected: 1.LOG"}, Case{"empty name", "", ""},
        Case{"query key in folder", "ADDON&WRITEPROTECT=ON", "X.LOG"},
        Case{"blank in folder", "MY FOLDER", "X.LOG"},
        Case{"fragment in folder", "ADDON#", "X.LOG"},
        Case{"folder not UTF-8", "\x83\x5C", "X.LOG"}}) {
    SCOPED_TRACE(c.label);
    Upload upload;
    RunUpload(upload, card, c.folder, c.name, "data", true);
    EXPECT_FALSE(upload.ok);
    EXPECT_TRUE(upload.host.messages.empty());
  }
  EXPECT_TRUE(card.Requests().empty());
}

}  // namespace
}  // namespace zelvan::card
