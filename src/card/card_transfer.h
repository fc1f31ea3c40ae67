#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "card/card_link.h"

namespace zelvan::card {

enum class DownloadStatus {
  Ok,       // the card sent the file (count bytes of it, see exceedsCapacity)
  Missing,  // the card answered, but not with the file: a status other than 2xx, or no bytes
  Failed,   // communication failed; message 133 was shown, unless the user cancelled
};

struct DownloadResult {
  DownloadStatus status = DownloadStatus::Failed;
  std::size_t count = 0;         // bytes stored from the start of the buffer; 0 unless Ok
  bool exceedsCapacity = false;  // the file went on past the buffer; count is the capacity
};

// Whole-file transfers with the Wi-Fi SD card over its plain HTTP interface. Each exchange
// uses a connection of its own; nothing is kept between calls. A communication failure is
// shown as message 133, its brackets saying what kind of failure it was, and turned into the
// result; no exception leaves these calls. Each exchange runs in a busy scope of the host, and
// one the user cancels there fails without a message: the user knows why it stopped.
class CardTransfer {
 public:
  explicit CardTransfer(CardLink link)
      : host_(&link.host),
        http_(link.http),
        clock_(link.clock),
        cardHost_(std::move(link.cardHost)) {}
  // The quiet form, for a worker thread: it shows nothing, stops once cancel is set, and keeps
  // the words message 133 would have shown in Failure() instead.
  explicit CardTransfer(QuietCardLink link)
      : http_(link.http),
        clock_(link.clock),
        cardHost_(std::move(link.cardHost)),
        cancel_(&link.cancel) {}

  // The quiet form's last failure, in the words of message 133's brackets; empty when none was
  // met or the exchange was cancelled.
  const std::string& Failure() const { return failure_; }

  // GET of "http://" + host + "/" + path; path is sent as given (callers percent-encode
  // names with EncodeCardNamePercent). The buffer is written only when the whole reply (up
  // to its capacity) arrived with a 2xx status. A file the card does not have is Missing and
  // shows no message: whether that deserves one is the caller's choice.
  [[nodiscard]] DownloadResult DownloadFile(std::string_view path, std::span<std::uint8_t> buffer);

  // Uploads data as name in folder (UTF-8; empty for the card root): the parameter request,
  // then, only if the card answered "SUCCESS", the POST of the file. reportErrors decides
  // whether a failed parameter request shows message 133; a failed POST always does. True
  // when the card took the file.
  [[nodiscard]] bool UploadFile(std::string_view folder, std::string_view name,
                                std::span<const std::uint8_t> data, bool reportErrors) {
    return UploadFileStatus(folder, name, data, reportErrors) == UploadStatus::Taken;
  }

  enum class UploadStatus {
    Taken,
    Refused,  // the card answered the parameter request, but not with "SUCCESS"; no message
    Failed,   // message 133 was shown (as reportErrors allows), or the user cancelled
  };
  // UploadFile, telling a card that answered but would not take the file from a failed
  // exchange: the first is the caller's to report.
  [[nodiscard]] UploadStatus UploadFileStatus(std::string_view folder, std::string_view name,
                                              std::span<const std::uint8_t> data,
                                              bool reportErrors);

  // What the card holds at a file's place after an upload that was read back.
  enum class CardHolds {
    Unchanged,  // nothing was sent: the card holds what it held before
    Known,      // what the read-back returned, in readBack
    Unknown,    // the file went out, but its read-back failed
  };
  struct CheckedUpload {
    bool written = false;  // the card took the file and returned exactly the bytes sent
    bool refused = false;  // the card answered the parameter request other than "SUCCESS"
    CardHolds holds = CardHolds::Unchanged;
    std::vector<std::uint8_t> readBack;
  };

  // UploadFile, then a download of the file just sent, compared with data: a card that says
  // it stored a file may still hold other bytes (a full card, a cut write), and a settings
  // file the robot reads wrong is worse than one that was not written. A difference shows
  // message 133 with its own words; a read-back that fails shows the failure's. All three
  // exchanges share one busy scope, so one キャンセル ends them.
  [[nodiscard]] CheckedUpload UploadAndReadBack(std::string_view folder, std::string_view name,
                                                std::span<const std::uint8_t> data);

  struct ProbeResult {
    bool answered = false;   // an HTTP reply came, whatever its status
    bool cancelled = false;  // the user stopped the wait
    std::string failure;     // otherwise: what went wrong, in the words of message 133's brackets
  };
  // Whether anything answers HTTP at the card's address: one GET of path, the reply's body
  // left unread. Shows no message; the caller says what came of it.
  [[nodiscard]] ProbeResult Probe(std::string_view path);

  // The GET of "/upload.cgi" with WRITEPROTECT, UPDIR (the folder's CP932 bytes) and FTIME
  // (now, from the clock). True when the card's reply begins with "SUCCESS".
  [[nodiscard]] bool SetUploadParameters(std::string_view folder, bool reportErrors);

  // The multipart POST of the file to "/upload.cgi". True for a 2xx or 3xx reply.
  [[nodiscard]] bool PostFile(std::string_view name, std::span<const std::uint8_t> data);

 private:
  struct ParameterReply {
    platform::HttpResult result;
    bool accepted = false;  // the reply began with "SUCCESS"
  };

  // The parameter request; nothing when it could not be sent at all.
  std::optional<ParameterReply> AskUploadParameters(std::string_view folder, ui::BusyScope& busy);
  bool ParametersTaken(const std::optional<ParameterReply>& reply, bool reportErrors);
  platform::HttpResult SendFile(std::string_view name, std::span<const std::uint8_t> data,
                                ui::BusyScope& busy);
  bool FileTaken(const platform::HttpResult& posted);
  // Uploads data within busy; when the card took it, fills readBack with what a download of
  // it returns. Failures are reported, after busy is gone.
  CheckedUpload Upload(std::string_view folder, std::string_view name,
                       std::span<const std::uint8_t> data, bool reportErrors, bool readBack);
  platform::HttpResult ReadBack(std::string_view folder, std::string_view name,
                                std::size_t expected, std::vector<std::uint8_t>& received,
                                ui::BusyScope& busy);
  void ReportMessage(std::string_view bracketText);
  static platform::HttpWatch WatchOf(ui::BusyScope& busy);
  std::string Url(std::string_view pathAndQuery) const;
  void ReportFailure(const platform::HttpResult& result);

  // The shown form's progress window, or the quiet form's poll of its cancel flag.
  ui::BusyScope Busy(std::string_view item);

  ui::Host* host_ = nullptr;  // none in the quiet form
  platform::HttpClient& http_;
  const platform::Clock& clock_;
  std::string cardHost_;
  const std::atomic<bool>* cancel_ = nullptr;
  std::string failure_;
};

}  // namespace zelvan::card
