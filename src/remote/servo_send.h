#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "formats/servolog/servo_log_record.h"
#include "platform/clock.h"
#include "platform/http.h"

namespace zelvan {

// Where a servo command goes, picked on the UI thread from the document: the Wi-Fi card's
// ADDON folder, or the command file in the robot's drive.
struct ServoSendRoad {
  bool card = false;
  std::string cardHost;        // the card's host or host:port
  std::filesystem::path file;  // the command file's full path, on the folder road
};

enum class ServoSendOutcome {
  Sent,
  Refused,      // the card answered the upload's parameter request other than "SUCCESS"
  CardFailed,   // the exchange with the card failed; failure says how
  WriteFailed,  // the command file could not be written
  Cancelled,    // the cancel flag stopped the exchange
};

struct ServoSendResult {
  ServoSendOutcome outcome = ServoSendOutcome::Sent;
  std::string failure;  // CardFailed: the words of message 133's brackets
};

// Writes one command record by road; any thread. It touches no window and no document: what
// it needs comes in as copies, the HTTP client, the clock and the flag that stops it.
ServoSendResult SendServoRecord(const ServoSendRoad& road, const ServoLogRecord& record,
                                platform::HttpClient& http, const platform::Clock& clock,
                                const std::atomic<bool>& cancel);

}  // namespace zelvan
