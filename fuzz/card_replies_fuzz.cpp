// How the card transfer treats whatever the card (or the line) answers: replies of any status,
// length and split, cut by a failure of any kind at any point, or stopped by the user at any
// moment. A download fills the caller's buffer only with the whole 2xx reply and never past its
// room; an error page is no file; an upload posts only after a reply beginning with "SUCCESS";
// a POST answered 4xx/5xx or cut off is a failure; message 133 comes exactly where the rules
// say, with the failure's kind in its brackets, never for a transfer the user stopped and never
// while the busy window stands. Also the FAT time stamp for any clock.
//
// Input: [operation][polls before the user stops][operation's parts]
//        [replies: status choice, body, split, failure].

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "card/card_transfer.h"
#include "card/upload_request.h"
#include "fuzz_support.h"
#include "platform/codepage.h"
#include "resources/message_ids.h"
#include "resources/string_table.h"

namespace {

using namespace zelvan;
using fuzz::ByteReader;

constexpr std::string_view kHost = "card.test:80";  // never contacted: the client is scripted

struct ScriptedReply {
  int status = 200;
  std::vector<std::vector<std::uint8_t>> pieces;
  // Comes after the pieces, if the sink takes them all.
  std::optional<platform::HttpFailure> failure;
  std::string detail;
};

ScriptedReply ReadReply(ByteReader& input) {
  static constexpr int kStatuses[] = {200, 204, 206, 299, 300, 301, 399, 400,
                                      404, 500, 0,   100, 199, 201, 250, 503};
  ScriptedReply reply;
  const std::uint8_t choice = input.Byte();
  reply.status = choice < 0xF0 ? kStatuses[choice % 16] : input.U16() % 1000;
  const auto body = input.Bytes(input.Byte());
  std::size_t at = 0;
  const std::size_t splits = input.Byte() % 5;
  for (std::size_t i = 0; i <= splits && at < body.size(); ++i) {
    const std::size_t length =
        i == splits ? body.size() - at : input.Byte() % (body.size() - at + 1);
    reply.pieces.emplace_back(body.begin() + static_cast<std::ptrdiff_t>(at),
                              body.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }
  const std::uint8_t failure = input.Byte();
  if (failure & 1) {
    static constexpr platform::HttpFailure kKinds[] = {
        platform::HttpFailure::Unreachable, platform::HttpFailure::NoAnswer,
        platform::HttpFailure::Cut, platform::HttpFailure::Cancelled, platform::HttpFailure::Other};
    reply.failure = kKinds[(failure >> 1) % 5];
    reply.detail = input.Text(input.Byte() % 40);
  }
  return reply;
}

class ScriptedHttp final : public platform::HttpClient {
 public:
  struct Call {
    bool post = false;
    std::string url;
    std::string headerLine;
    std::vector<std::uint8_t> body;
  };

  explicit ScriptedHttp(std::vector<ScriptedReply> replies) : replies_(std::move(replies)) {}

  platform::HttpResult Get(std::string_view url, const platform::HttpSink& sink,
                           const platform::HttpWatch& watch) override {
    calls.push_back({false, std::string(url), {}, {}});
    return Answer(sink, watch);
  }
  platform::HttpResult Post(std::string_view url, std::string_view headerLine,
                            std::span<const std::uint8_t> body, const platform::HttpSink& sink,
                            const platform::HttpWatch& watch) override {
    calls.push_back({true, std::string(url), std::string(headerLine), {body.begin(), body.end()}});
    return Answer(sink, watch);
  }

  std::vector<Call> calls;
  bool cancelled = false;  // the watch asked to stop

 private:
  // As libcurl does: the watch before every piece, pieces until the sink says stop, and a stop
  // asked for is no failure.
  platform::HttpResult Answer(const platform::HttpSink& sink, const platform::HttpWatch& watch) {
    FUZZ_REQUIRE(next_ < replies_.size());
    const ScriptedReply& reply = replies_[next_++];
    platform::HttpResult result;
    result.status = reply.status;
    std::uint64_t moved = 0;
    for (const auto& piece : reply.pieces) {
      if (watch && !watch({.bytes = moved})) {
        cancelled = true;
        result.failure = platform::HttpFailure::Cancelled;
        return result;
      }
      if (!sink(reply.status, piece)) return result;
      moved += piece.size();
    }
    result.failure = reply.failure;
    result.detail = reply.detail;
    return result;
  }

  std::vector<ScriptedReply> replies_;
  std::size_t next_ = 0;
};

// Records the messages and the busy windows; the user stops the transfer at the
// stopAfter'th poll (never when 0).
class RecordingHost final : public ui::Host {
 public:
  explicit RecordingHost(int stopAfter) : stopAfter_(stopAfter) {}

  struct Shown {
    int id;
    std::vector<std::string> args;
  };
  ui::Answer Message(int id, ui::MessageStyle, std::span<const std::string> args) override {
    // A message box under the busy window would wait behind it.
    FUZZ_REQUIRE(busy == 0);
    shown.push_back({id, {args.begin(), args.end()}});
    return ui::Answer::Ok;
  }
  std::optional<std::string> OpenFile(const ui::FileRequest&) override { std::abort(); }
  std::optional<ui::Rgb> PickColour(ui::Rgb) override { std::abort(); }
  int RunModal(const ui::DialogTemplate&, ui::DialogController&) override { std::abort(); }
  ui::Timer StartTimer(std::chrono::milliseconds, std::function<void()>) override { std::abort(); }
  void PostToUiThread(std::function<void()>) override { std::abort(); }
  ui::BusyScope Busy(std::string_view) override {
    ++busy;
    ++busyScopes;
    return ui::BusyScope([this] { --busy; },
                         [this](const ui::BusyProgress&) { return ++polls != stopAfter_; });
  }
  std::vector<Shown> shown;
  int busy = 0;
  int busyScopes = 0;

 private:
  int stopAfter_;
  int polls = 0;
};

class FixedClock final : public platform::Clock {
 public:
  platform::LocalDateTime Now() const override { return {2021, 10, 23, 17, 45, 30}; }
};

bool IsSuccess(int status) { return status >= 200 && status <= 299; }

// Message 133's brackets: our own words for each kind of failure, or the status the card
// answered; never the HTTP library's own text.
std::string FailureText(platform::HttpFailure failure) {
  switch (failure) {
    case platform::HttpFailure::Unreachable:
      return std::string(resources::LoadString(messages::kCardUnreachable));
    case platform::HttpFailure::NoAnswer:
      return std::string(resources::LoadString(messages::kCardNoAnswer));
    case platform::HttpFailure::Cut:
      return std::string(resources::LoadString(messages::kCardTransferCut));
    default:
      return std::string(resources::LoadString(messages::kCardOtherFailure));
  }
}

std::string StatusText(int status) {
  std::string text(resources::LoadString(messages::kCardErrorStatus));
  text.replace(text.find("%d"), 2, std::to_string(status));
  return text;
}

void RequireOnly133(const RecordingHost& host, const std::string& text) {
  FUZZ_REQUIRE(host.shown.size() == 1);
  FUZZ_REQUIRE(host.shown[0].id == messages::kCardCommunicationFailed);
  FUZZ_REQUIRE(host.shown[0].args == std::vector<std::string>{text});
}

// What a failed exchange shows: nothing when the user stopped it, 133 otherwise.
void RequireFailureShown(const RecordingHost& host, platform::HttpFailure failure) {
  if (failure == platform::HttpFailure::Cancelled) {
    FUZZ_REQUIRE(host.shown.empty());
  } else {
    RequireOnly133(host, FailureText(failure));
  }
}

void CheckDownload(ByteReader& input, int stopAfter) {
  const std::size_t capacity = input.Byte() % 200;
  const ScriptedReply reply = ReadReply(input);
  ScriptedHttp http({reply});
  RecordingHost host(stopAfter);
  FixedClock clock;
  card::CardTransfer transfer({host, http, clock, std::string(kHost)});

  std::vector<std::uint8_t> sentinel(capacity, 0xA5);
  fuzz::ExactBuffer buffer(sentinel);
  const card::DownloadResult result = transfer.DownloadFile("STARTUP.XML", buffer.span());
  FUZZ_REQUIRE(host.busy == 0);
  FUZZ_REQUIRE(http.calls.size() == 1 && !http.calls[0].post);
  FUZZ_REQUIRE(http.calls[0].url == "http://" + std::string(kHost) + "/STARTUP.XML");

  // What arrived before the sink had enough, or before the line failed.
  std::vector<std::uint8_t> received;
  bool stopped = false;
  bool exceeds = false;
  int polls = 0;
  bool cancelled = false;
  for (const auto& piece : reply.pieces) {
    if (++polls == stopAfter) {
      cancelled = true;
      break;
    }
    if (!IsSuccess(reply.status)) {
      stopped = true;
      break;
    }
    const std::size_t room = capacity - received.size();
    if (piece.size() > room) {
      received.insert(received.end(), piece.begin(),
                      piece.begin() + static_cast<std::ptrdiff_t>(room));
      exceeds = true;
      stopped = true;
      break;
    }
    received.insert(received.end(), piece.begin(), piece.end());
  }
  const auto bytes = buffer.span();
  const bool untouched = std::equal(bytes.begin(), bytes.end(), sentinel.begin(), sentinel.end());
  FUZZ_REQUIRE(http.cancelled == cancelled);
  const auto failure = cancelled ? std::optional(platform::HttpFailure::Cancelled)
                       : stopped ? std::nullopt
                                 : reply.failure;
  if (failure) {
    FUZZ_REQUIRE(result.status == card::DownloadStatus::Failed && result.count == 0);
    RequireFailureShown(host, *failure);
    FUZZ_REQUIRE(untouched);
    return;
  }
  FUZZ_REQUIRE(host.shown.empty());
  if (!IsSuccess(reply.status) || (received.empty() && !exceeds)) {
    // An error page, or nothing at all, is no copy of the file.
    FUZZ_REQUIRE(result.status == card::DownloadStatus::Missing && result.count == 0);
    FUZZ_REQUIRE(untouched);
    return;
  }
  FUZZ_REQUIRE(result.status == card::DownloadStatus::Ok);
  FUZZ_REQUIRE(result.count == received.size() && result.exceedsCapacity == exceeds);
  FUZZ_REQUIRE(std::equal(received.begin(), received.end(), bytes.begin()));
  FUZZ_REQUIRE(std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(received.size()), bytes.end(),
                          sentinel.begin() + static_cast<std::ptrdiff_t>(received.size())));
}

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

std::vector<std::uint8_t> ExpectedBody(std::string_view name, std::span<const std::uint8_t> data) {
  const std::string boundary(24, '=');
  std::string head = "--" + boundary + "\r\n" +
                     "Content-Disposition: form-data; name=\"upload.cgi\";filename=\"" +
                     std::string(name) + "\"\r\n" + "--" + boundary + "\r\n" + "\r\n";
  std::vector<std::uint8_t> body(head.begin(), head.end());
  body.insert(body.end(), data.begin(), data.end());
  const std::string tail = "\r\n--" + boundary + "--\r\n";
  body.insert(body.end(), tail.begin(), tail.end());
  FUZZ_REQUIRE(body.size() == 153 + name.size() + data.size());
  return body;
}

void CheckUpload(ByteReader& input, int stopAfter) {
  const bool reportErrors = input.Byte() & 1;
  const std::string folder = input.Text(input.Byte() % 16);
  const std::string name = input.Text(input.Byte() % 24);
  const auto data = input.Bytes(input.Byte());
  const ScriptedReply parameters = ReadReply(input);
  const ScriptedReply post = ReadReply(input);
  ScriptedHttp http({parameters, post});
  RecordingHost host(stopAfter);
  FixedClock clock;
  card::CardTransfer transfer({host, http, clock, std::string(kHost)});
  const bool uploaded = transfer.UploadFile(folder, name, data, reportErrors);
  FUZZ_REQUIRE(host.busy == 0);
  // Both exchanges are one transfer to the user.
  FUZZ_REQUIRE(host.busyScopes <= 1);

  // Text that would end the quoted name, or leave the UPDIR value, is never sent.
  const bool goodFolder = std::none_of(folder.begin(), folder.end(), [](char c) {
    return std::string_view("&#?% ").find(c) != std::string_view::npos ||
           IsControl(static_cast<unsigned char>(c));
  });
  const bool goodName = !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
    return c == '"' || IsControl(static_cast<unsigned char>(c));
  });
  const std::optional<std::string> cp932Folder = platform::Utf8ToCp932(folder);
  if (!goodFolder || !goodName || !cp932Folder) {
    FUZZ_REQUIRE(!uploaded && http.calls.empty() && host.shown.empty());
    return;
  }

  FUZZ_REQUIRE(!http.calls.empty() && !http.calls[0].post);
  FUZZ_REQUIRE(http.calls[0].url == "http://" + std::string(kHost) +
                                        "/upload.cgi?WRITEPROTECT=OFF&UPDIR=/" + *cp932Folder +
                                        "&FTIME=0x53578DAF");
  std::string reply;
  bool stopped = false;
  int polls = 0;
  bool cancelled = false;
  for (const auto& piece : parameters.pieces) {
    if (++polls == stopAfter) {
      cancelled = true;
      break;
    }
    reply.append(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                    piece.size(), 16 - reply.size())));
    if (reply.size() == 16) {
      stopped = true;
      break;
    }
  }
  const auto parameterFailure = cancelled ? std::optional(platform::HttpFailure::Cancelled)
                                : stopped ? std::nullopt
                                          : parameters.failure;
  if (parameterFailure) {
    FUZZ_REQUIRE(http.cancelled == cancelled);
    FUZZ_REQUIRE(!uploaded && http.calls.size() == 1);
    if (reportErrors) {
      RequireFailureShown(host, *parameterFailure);
    } else {
      FUZZ_REQUIRE(host.shown.empty());
    }
    return;
  }
  if (!reply.starts_with("SUCCESS")) {
    // The card refused the parameters: nothing is posted, and the line did not fail.
    FUZZ_REQUIRE(!uploaded && http.calls.size() == 1 && host.shown.empty());
    return;
  }

  FUZZ_REQUIRE(http.calls.size() == 2 && http.calls[1].post);
  FUZZ_REQUIRE(http.calls[1].url == "http://" + std::string(kHost) + "/upload.cgi");
  FUZZ_REQUIRE(http.calls[1].headerLine ==
               "Content-Type: multipart/form-data;boundary=========================");
  FUZZ_REQUIRE(http.calls[1].body == ExpectedBody(name, data));
  // The polls go on counting over the POST, in the same busy window.
  bool postCancelled = false;
  for (std::size_t i = 0; i < post.pieces.size(); ++i) {
    if (++polls == stopAfter) {
      postCancelled = true;
      break;
    }
  }
  FUZZ_REQUIRE(http.cancelled == postCancelled);
  const auto postFailure =
      postCancelled ? std::optional(platform::HttpFailure::Cancelled) : post.failure;
  if (postFailure) {
    FUZZ_REQUIRE(!uploaded);
    RequireFailureShown(host, *postFailure);
  } else if (!((post.status >= 200 && post.status <= 299) || post.status == 303)) {
    // The card did not store the file (refused, or sent the POST elsewhere); saying it did
    // would lose the user's change.
    FUZZ_REQUIRE(!uploaded);
    RequireOnly133(host, StatusText(post.status));
  } else {
    FUZZ_REQUIRE(uploaded && host.shown.empty());
  }
}

void CheckTimestamp(ByteReader& input) {
  const platform::LocalDateTime time{.year = 1900 + input.U16() % 300,
                                     .month = input.Byte() % 16,
                                     .day = input.Byte() % 40,
                                     .hour = input.Byte() % 32,
                                     .minute = input.Byte() % 70,
                                     .second = input.Byte() % 70};
  const std::string text = card::FatTimestampHex(time);
  FUZZ_REQUIRE(text.size() == 8);
  FUZZ_REQUIRE(std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
  }));
  const unsigned words = static_cast<unsigned>(std::stoul(text, nullptr, 16));
  const unsigned date = words >> 16;
  const unsigned clock = words & 0xFFFF;
  if (time.year < 1980) {
    FUZZ_REQUIRE(text == "00210000");  // 1 January 1980, midnight
    return;
  }
  if (time.year > 2107) {
    FUZZ_REQUIRE(text == "FF9FBF7D");  // 31 December 2107, 23:59:58
    return;
  }
  // A field out of its range never spills into the year.
  FUZZ_REQUIRE(static_cast<int>(date >> 9) == time.year - 1980);
  const bool valid = time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= 31 &&
                     time.hour <= 23 && time.minute <= 59 && time.second <= 59;
  if (!valid) return;
  FUZZ_REQUIRE(static_cast<int>((date >> 5) & 0x0F) == time.month);
  FUZZ_REQUIRE(static_cast<int>(date & 0x1F) == time.day);
  FUZZ_REQUIRE(static_cast<int>(clock >> 11) == time.hour);
  FUZZ_REQUIRE(static_cast<int>((clock >> 5) & 0x3F) == time.minute);
  FUZZ_REQUIRE(static_cast<int>(clock & 0x1F) == time.second / 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader input(std::span<const std::uint8_t>(data, size));
  const std::uint8_t operation = input.Byte();
  // Mostly nobody stops the transfer.
  const int stopAfter = (operation & 0x80) != 0 ? (operation >> 4) & 7 : 0;
  switch (operation % 3) {
    case 0:
      CheckDownload(input, stopAfter);
      break;
    case 1:
      CheckUpload(input, stopAfter);
      break;
    default:
      CheckTimestamp(input);
      break;
  }
  return 0;
}
