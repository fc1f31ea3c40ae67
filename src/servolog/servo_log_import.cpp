#include "servolog/servo_log_import.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "card/card_names.h"
#include "formats/servolog/servo_log_record.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "resources/message_ids.h"
#include "servolog/addon_files.h"
#include "servolog/log_dialog.h"
#include "startup/startup_settings.h"

namespace zelvan {

namespace {

bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

// The robot keeps its logs in ADDON beside STARTUP.XML; a folder the user went to earlier in
// this run wins over it.
ui::FileRequest ServoLogFileRequest(const EditorDocument& document) {
  ui::FileRequest request{.filter = "ｻｰﾎﾞﾛｸﾞﾌｧｲﾙ|サーボ01.LOG|ｷｬﾌﾟﾁｬｰﾌｧｲﾙ|キャプチャー.LOG||",
                          .defaultExtension = "LOG",
                          .initialName = std::string(kServoLogFileName)};
  const std::filesystem::path addon =
      document.startupPath.parent_path() / platform::PathFromUtf8(kAddonFolder);
  if (IsFolder(document.servoLogFolder)) {
    request.initialFolder = platform::Utf8OfPath(document.servoLogFolder);
  } else if (!document.startupPath.parent_path().empty() && IsFolder(addon)) {
    request.initialFolder = platform::Utf8OfPath(addon);
  }
  return request;
}

bool Report(const EditorContext& context, int message) {
  context.host().Message(message, ui::MessageStyle::Report);
  return false;
}

// What a download brought: the file's first bytes, at most one record (a longer file counts as
// its first record), or nothing when the card did not send the file.
struct CardRecordRead {
  card::DownloadStatus status = card::DownloadStatus::Failed;
  std::vector<std::uint8_t> bytes;
};

CardRecordRead DownloadRecord(const EditorContext& context, std::string_view path) {
  std::vector<std::uint8_t> buffer(kServoLogRecordSize);
  const auto download = context.services.Card().DownloadFile(path, buffer);
  buffer.resize(download.count);
  return {download.status, std::move(buffer)};
}

// The robot rewrites these files while the card is mounted; a cached copy would be stale.
platform::ReadResult ReadLocalRecord(const std::filesystem::path& path) {
  return platform::ReadWholeFile(path, kServoLogRecordSize, platform::CacheUse::Bypass);
}

std::optional<ServoLogRecord> WholeRecord(const platform::ReadResult& read) {
  if (read.exceedsCapacity) return std::nullopt;
  return RecordFromFile(read.bytes);
}

}  // namespace

bool ImportServoLog(const EditorContext& context) {
  EditorDocument& document = context.document;
  std::optional<ServoLogRecord> record;
  if (document.useFlashAir) {
    const auto name =
        card::EncodeCardNamePercent(kServoLogFileName, 3 * kServoLogFileName.size() + 1);
    if (!name) return Report(context, messages::kServoLogReadFailed);
    const auto read = DownloadRecord(context, std::string(kAddonFolder) + "/" + name->text);
    switch (read.status) {
      case card::DownloadStatus::Failed:  // the card transfer has shown why
        return false;
      case card::DownloadStatus::Missing:
        return Report(context, messages::kServoLogReadFailed);
      case card::DownloadStatus::Ok:
        break;
    }
    record = RecordFromFile(read.bytes);
  } else {
    if (document.modified &&
        context.host().Message(messages::kUnsavedValues, ui::MessageStyle::Question) ==
            ui::Answer::Yes) {
      (void)WriteStartupSettings(context);
    }
    const auto chosen = context.host().OpenFile(ServoLogFileRequest(document));
    if (!chosen) return true;
    const std::filesystem::path file = platform::PathFromUtf8(*chosen);
    document.servoLogFolder = file.parent_path();
    const auto read = ReadLocalRecord(file);
    if (!read.ok()) return Report(context, messages::kServoLogReadFailed);
    record = WholeRecord(read);
  }
  if (!record) return Report(context, messages::kServoLogWrong);
  SelectLoggedServos(context, *record);
  return true;
}

bool ImportCapture(const EditorContext& context) {
  EditorDocument& document = context.document;
  std::optional<ServoLogRecord> record;
  if (document.useFlashAir) {
    const auto read =
        DownloadRecord(context, std::string(kAddonFolder) + "/" + std::string(kCaptureFileName));
    if (read.status == card::DownloadStatus::Failed) return false;  // reported by the transfer
    record = RecordFromFile(read.bytes);
  } else {
    const auto read = ReadLocalRecord(document.remoteFolder / platform::PathFromUtf8(kAddonFolder) /
                                      platform::PathFromUtf8(kCaptureFileName));
    if (read.ok()) record = WholeRecord(read);
  }
  // A capture the card does not have, or one cut short, is as unusable as one that cannot be
  // opened.
  if (!record) return Report(context, messages::kCaptureReadFailed);
  if (!CaptureHoldsServoData(*record)) return Report(context, messages::kCaptureNotTaken);
  SelectLoggedServos(context, *record);
  return true;
}

}  // namespace zelvan
