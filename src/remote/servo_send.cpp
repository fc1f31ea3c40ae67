/*
 * Puts one servo command record where its road points, off the UI thread. On the folder road it
 * writes the whole file. On the card road it uploads through a card transfer whose link is built
 * from the http client, clock, host and cancel flag passed in. Every path returns a
 * ServoSendResult, and a default one means Sent.
 */
#include "remote/servo_send.h"

#include "card/card_transfer.h"
#include "formats/remote/remote_records.h"
#include "platform/files.h"
#include "servolog/addon_files.h"

namespace zelvan {

ServoSendResult SendServoRecord(const ServoSendRoad& road, const ServoLogRecord& record,
                                platform::HttpClient& http, const platform::Clock& clock,
                                const std::atomic<bool>& cancel) {
  if (!road.card) {
    // A path left empty names no robot's drive: writing there would go to the working folder.
    if (road.file.empty() || !platform::WriteWholeFile(road.file, record).ok()) {
      return {.outcome = ServoSendOutcome::WriteFailed};
    }
    return {};
  }
  card::CardTransfer transfer(card::QuietCardLink{http, clock, road.cardHost, cancel});
  switch (transfer.UploadFileStatus(kAddonFolder, kServoCommandName, record, true)) {
    case card::CardTransfer::UploadStatus::Taken:
      return {};
    case card::CardTransfer::UploadStatus::Refused:
      return {.outcome = ServoSendOutcome::Refused};
    case card::CardTransfer::UploadStatus::Failed:
      break;
  }
  // A Failed upload counts as Cancelled when the flag is set by then, so a stop the user asked for
  // is not reported as a card failure.
  if (cancel) return {.outcome = ServoSendOutcome::Cancelled};
  return {.outcome = ServoSendOutcome::CardFailed, .failure = transfer.Failure()};
}

}  // namespace zelvan
