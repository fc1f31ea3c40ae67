#include "card/card_transfer.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "card/card_names.h"
#include "card/upload_request.h"
#include "platform/codepage.h"
#include "resources/message_ids.h"
#include "resources/string_table.h"

namespace zelvan::card {
namespace {

constexpr std::string_view kUploadPath = "/upload.cgi";
constexpr std::size_t kParameterReplySize = 16;
constexpr std::string_view kParameterAccepted = "SUCCESS";

bool IsSuccess(int status) { return status >= 200 && status <= 299; }

// A card that refused the file (4xx, 5xx) did not store it, and neither did one that sends
// the POST elsewhere (307, 308 and the older 3xx). Only "see other" (303) answers a stored
// upload. Saying a refused file was stored would lose the user's change without a word.
bool IsStored(int status) { return IsSuccess(status) || status == 303; }

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

// A download path as the user knows the file: percent-encoded names decoded back to UTF-8.
std::string ShownPath(std::string_view path) {
  std::string shown;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const int high = path[i] == '%' && i + 2 < path.size() ? HexValue(path[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(path[i + 2]) : -1;
    if (low >= 0) {
      shown += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      shown += path[i];
    }
  }
  return shown;
}

std::string ShownUpload(std::string_view folder, std::string_view name) {
  return folder.empty() ? std::string(name) : std::string(folder) + "/" + std::string(name);
}

// What stands in message 133's brackets: our own words for the kind of failure, never the
// HTTP library's text, which is English and names its own internals.
std::string FailureText(platform::HttpFailure failure) {
  switch (failure) {
    case platform::HttpFailure::Unreachable:
      return std::string(resources::LoadString(messages::kCardUnreachable));
    case platform::HttpFailure::NoAnswer:
      return std::string(resources::LoadString(messages::kCardNoAnswer));
    case platform::HttpFailure::Cut:
      return std::string(resources::LoadString(messages::kCardTransferCut));
    case platform::HttpFailure::Cancelled:
    case platform::HttpFailure::Other:
      break;
  }
  return std::string(resources::LoadString(messages::kCardOtherFailure));
}

std::string StatusText(int status) {
  std::string text(resources::LoadString(messages::kCardErrorStatus));
  if (const std::size_t at = text.find("%d"); at != std::string::npos) {
    text.replace(at, 2, std::to_string(status));
  }
  return text;
}

platform::HttpResult OutOfMemory() {
  platform::HttpResult result;
  result.failure = platform::HttpFailure::Other;
  result.detail = "out of memory";
  return result;
}

}  // namespace

std::string CardTransfer::Url(std::string_view pathAndQuery) const {
  std::string url = "http://" + cardHost_;
  url += pathAndQuery;
  return url;
}

void CardTransfer::ReportFailure(const platform::HttpResult& result) {
  // A user who cancelled knows why the transfer stopped.
  if (result.failure == platform::HttpFailure::Cancelled) return;
  ReportMessage(result.failure ? FailureText(*result.failure) : StatusText(result.status));
}

void CardTransfer::ReportMessage(std::string_view bracketText) {
  if (!host_) {
    failure_ = std::string(bracketText);
    return;
  }
  const std::string args[] = {std::string(bracketText)};
  host_->Message(messages::kCardCommunicationFailed, ui::MessageStyle::Report, args);
}

ui::BusyScope CardTransfer::Busy(std::string_view item) {
  if (host_) return host_->Busy(item);
  return ui::BusyScope([] {}, [cancel = cancel_](const ui::BusyProgress&) { return !*cancel; });
}

platform::HttpWatch CardTransfer::WatchOf(ui::BusyScope& busy) {
  return [&busy](const platform::HttpProgress& progress) {
    return busy.Poll({.bytes = progress.bytes, .total = progress.total});
  };
}

CardTransfer::ProbeResult CardTransfer::Probe(std::string_view path) {
  platform::HttpResult result;
  {
    ui::BusyScope busy = Busy(ShownPath(path));
    // The status is all that is wanted: the first piece of the body ends the exchange.
    result = http_.Get(
        Url("/" + std::string(path)), [](int, std::span<const std::uint8_t>) { return false; },
        WatchOf(busy));
  }
  if (result.ok() && result.status != 0) return {.answered = true};
  if (result.failure == platform::HttpFailure::Cancelled) return {.cancelled = true};
  return {.failure = FailureText(result.failure.value_or(platform::HttpFailure::Other))};
}

DownloadResult CardTransfer::DownloadFile(std::string_view path, std::span<std::uint8_t> buffer) {
  platform::HttpResult result;
  std::vector<std::uint8_t> received;
  bool exceeds = false;
  try {
    // Bytes gather in scratch space, so a reply that fails half-way leaves the buffer alone.
    received.reserve(buffer.size());
    const platform::HttpSink sink = [&](int status, std::span<const std::uint8_t> piece) {
      if (!IsSuccess(status)) return false;  // an error page is not the file
      const std::size_t room = buffer.size() - received.size();
      if (piece.size() > room) {
        // A byte that does not fit is how we learn that the file is longer than the buffer.
        received.insert(received.end(), piece.begin(), piece.begin() + room);
        exceeds = true;
        return false;
      }
      received.insert(received.end(), piece.begin(), piece.end());
      return true;
    };
    const std::string url = Url("/" + std::string(path));
    ui::BusyScope busy = Busy(ShownPath(path));
    result = http_.Get(url, sink, WatchOf(busy));
  } catch (const std::bad_alloc&) {
    result = OutOfMemory();
  }
  if (!result.ok()) {
    // Bytes that arrived before the failure are not the file; keeping them would let a cut
    // file pass for a whole one.
    ReportFailure(result);
    return {.status = DownloadStatus::Failed};
  }
  // Every file the editor reads has content, so an empty reply is no copy of one: it counts
  // as missing rather than as a file of zero bytes.
  if (!IsSuccess(result.status) || (received.empty() && !exceeds)) {
    return {.status = DownloadStatus::Missing};
  }
  std::copy(received.begin(), received.end(), buffer.begin());
  return {.status = DownloadStatus::Ok, .count = received.size(), .exceedsCapacity = exceeds};
}

CardTransfer::UploadStatus CardTransfer::UploadFileStatus(std::string_view folder,
                                                          std::string_view name,
                                                          std::span<const std::uint8_t> data,
                                                          bool reportErrors) {
  const CheckedUpload outcome = Upload(folder, name, data, reportErrors, false);
  if (outcome.written) return UploadStatus::Taken;
  return outcome.refused ? UploadStatus::Refused : UploadStatus::Failed;
}

CardTransfer::CheckedUpload CardTransfer::UploadAndReadBack(std::string_view folder,
                                                            std::string_view name,
                                                            std::span<const std::uint8_t> data) {
  return Upload(folder, name, data, true, true);
}

CardTransfer::CheckedUpload CardTransfer::Upload(std::string_view folder, std::string_view name,
                                                 std::span<const std::uint8_t> data,
                                                 bool reportErrors, bool readBack) {
  CheckedUpload outcome;
  // A name or folder the request cannot carry is refused before anything is sent.
  if (!IsUploadableFolder(folder) || !IsUploadableName(name)) return outcome;
  // One busy scope for every exchange: the user sees one transfer, and one キャンセル ends it.
  std::optional<ui::BusyScope> busy = Busy(ShownUpload(folder, name));
  const std::optional<ParameterReply> reply = AskUploadParameters(folder, *busy);
  if (!reply || !reply->result.ok() || !reply->accepted) {
    busy.reset();  // no message box under a busy window
    (void)ParametersTaken(reply, reportErrors);
    outcome.refused = reply && reply->result.ok();
    return outcome;
  }
  const platform::HttpResult posted = SendFile(name, data, *busy);
  if (!readBack || !posted.ok() || !IsStored(posted.status)) {
    busy.reset();
    outcome.written = FileTaken(posted);
    return outcome;
  }
  // From here the card may hold anything, until the read-back says what.
  outcome.holds = CardHolds::Unknown;
  std::vector<std::uint8_t> received;
  const platform::HttpResult got = ReadBack(folder, name, data.size(), received, *busy);
  busy.reset();
  if (!got.ok() || !IsSuccess(got.status)) {
    ReportFailure(got);
    return outcome;
  }
  // A file longer than the one sent was read only as far as one byte past it: that part is no
  // copy of the card's file, though it tells that the file differs.
  if (received.size() <= data.size()) {
    outcome.holds = CardHolds::Known;
    outcome.readBack = received;
  }
  outcome.written = std::equal(received.begin(), received.end(), data.begin(), data.end());
  if (!outcome.written) ReportMessage(resources::LoadString(messages::kCardCopyDiffers));
  return outcome;
}

platform::HttpResult CardTransfer::ReadBack(std::string_view folder, std::string_view name,
                                            std::size_t expected,
                                            std::vector<std::uint8_t>& received,
                                            ui::BusyScope& busy) {
  try {
    const auto path = EncodeCardNamePercent(ShownUpload(folder, name), std::string::npos);
    if (!path) {
      platform::HttpResult result;
      result.failure = platform::HttpFailure::Other;
      result.detail = "the name cannot be sent in a download path";
      return result;
    }
    // One byte past the file sent is enough to know that the card's copy is longer.
    received.reserve(expected + 1);
    const platform::HttpSink sink = [&](int status, std::span<const std::uint8_t> piece) {
      if (!IsSuccess(status)) return false;
      const std::size_t take = std::min(piece.size(), expected + 1 - received.size());
      received.insert(received.end(), piece.begin(), piece.begin() + take);
      return received.size() <= expected;
    };
    return http_.Get(Url("/" + path->text), sink, WatchOf(busy));
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

bool CardTransfer::SetUploadParameters(std::string_view folder, bool reportErrors) {
  std::optional<ParameterReply> reply;
  {
    ui::BusyScope busy = Busy(folder);
    reply = AskUploadParameters(folder, busy);
  }
  return ParametersTaken(reply, reportErrors);
}

bool CardTransfer::PostFile(std::string_view name, std::span<const std::uint8_t> data) {
  if (!IsUploadableName(name)) return false;
  platform::HttpResult posted;
  {
    ui::BusyScope busy = Busy(name);
    posted = SendFile(name, data, busy);
  }
  return FileTaken(posted);
}

std::optional<CardTransfer::ParameterReply> CardTransfer::AskUploadParameters(
    std::string_view folder, ui::BusyScope& busy) {
  if (!IsUploadableFolder(folder)) return std::nullopt;
  ParameterReply reply;
  std::string text;
  try {
    // The card names its folders in CP932.
    const std::optional<std::string> cp932Folder = platform::Utf8ToCp932(folder);
    if (!cp932Folder) return std::nullopt;
    const std::string url =
        Url(std::string(kUploadPath) + UploadParameterQuery(*cp932Folder, clock_.Now()));
    const platform::HttpSink sink = [&](int, std::span<const std::uint8_t> piece) {
      const std::size_t take = std::min(piece.size(), kParameterReplySize - text.size());
      text.append(reinterpret_cast<const char*>(piece.data()), take);
      return text.size() < kParameterReplySize;
    };
    reply.result = http_.Get(url, sink, WatchOf(busy));
  } catch (const std::bad_alloc&) {
    reply.result = OutOfMemory();
  }
  reply.accepted = reply.result.ok() && text.starts_with(kParameterAccepted);
  return reply;
}

bool CardTransfer::ParametersTaken(const std::optional<ParameterReply>& reply, bool reportErrors) {
  if (!reply) return false;
  if (!reply->result.ok()) {
    if (reportErrors) ReportFailure(reply->result);
    return false;
  }
  return reply->accepted;
}

platform::HttpResult CardTransfer::SendFile(std::string_view name,
                                            std::span<const std::uint8_t> data,
                                            ui::BusyScope& busy) {
  try {
    const std::vector<std::uint8_t> body = UploadBody(name, data);
    const platform::HttpSink discard = [](int, std::span<const std::uint8_t>) { return true; };
    // The user counts the file's bytes, not the form around them; once the last is out, the
    // wait is the card's.
    const std::uint64_t dataStart = UploadBodyDataOffset(name);
    const std::uint64_t bodySize = body.size();
    const std::uint64_t fileSize = data.size();
    const platform::HttpWatch watch = [&busy, dataStart, bodySize,
                                       fileSize](const platform::HttpProgress& progress) {
      const std::uint64_t sent = std::min(progress.bytes, bodySize);
      return busy.Poll({.bytes = std::clamp(sent, dataStart, dataStart + fileSize) - dataStart,
                        .total = fileSize,
                        .awaitingAnswer = sent == bodySize});
    };
    return http_.Post(Url(kUploadPath), UploadContentTypeLine(), body, discard, watch);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

bool CardTransfer::FileTaken(const platform::HttpResult& posted) {
  if (!posted.ok() || !IsStored(posted.status)) {
    ReportFailure(posted);
    return false;
  }
  return true;
}

}  // namespace zelvan::card
