#include "remote/remote_connection.h"

#include <optional>
#include <string>

#include "document/config.h"
#include "formats/remote/remote_records.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "remote/servo_log_reset.h"
#include "resources/main_window_ids.h"
#include "resources/message_ids.h"
#include "resources/string_table.h"
#include "servolog/addon_files.h"
#include "startup/servo_table.h"
#include "startup/value_box.h"

namespace zelvan {

namespace {

using namespace main_window_ids;

// The robot's own pace, for commands that repeat what the file already held.
constexpr int kUnchangedSpeed = 100;

ui::FileRequest RemoteFileRequest() {
  return {.filter = "ﾘﾓｰﾄ接続ﾌｧｲﾙ|" + std::string(kRemoteLogName) + "||",
          .defaultExtension = "LOG",
          .initialName = std::string(kRemoteLogName),
          // A card the robot has never been connected from holds no REMOTE.LOG yet; the
          // connection writes it.
          .mayNameNewFile = true};
}

void EnableRemoteButtons(ui::Dialog& window, bool enabled) {
  window.Enable(kRemoteSendButton, enabled);
  window.Enable(kCaptureButton, enabled);
}

void ForgetRemoteFolder(EditorDocument& document) {
  document.remoteFolder.clear();
  config::WriteText(document.configPath, config::kRemoteFolder, "");
}

// A connection whose file just failed to go out cannot be trusted to reach the robot: it ends,
// without the zero record, which would go the way the failed one went.
void EndFailedConnection(ui::Dialog& window) {
  window.SetChecked(kRemoteCheck, false);
  EnableRemoteButtons(window, false);
}

bool UploadRemoteFile(const EditorContext& context, std::string_view name,
                      std::span<const std::uint8_t> data) {
  switch (context.services.Card().UploadFileStatus(kAddonFolder, name, data, true)) {
    case card::CardTransfer::UploadStatus::Taken:
      return true;
    case card::CardTransfer::UploadStatus::Refused:
      context.host().Message(messages::kRemoteFileRefused, ui::MessageStyle::Report);
      return false;
    case card::CardTransfer::UploadStatus::Failed:  // the transfer has shown why
      return false;
  }
  return false;
}

}  // namespace

std::filesystem::path RemoteFolderOf(const std::filesystem::path& chosenFile) {
  constexpr auto kSeparator = std::filesystem::path::preferred_separator;
  std::filesystem::path folder = chosenFile.parent_path().parent_path();
  if (folder.empty() || !folder.native().ends_with(kSeparator)) folder += kSeparator;
  return folder;
}

void OnRemoteConnect(const EditorContext& context) {
  EditorDocument& document = context.document;
  if (!context.window.IsChecked(kRemoteCheck)) {
    ResetServoLog(document, context.services);
    EnableRemoteButtons(context.window, false);
    return;
  }
  const bool started =
      (!document.remoteFolder.empty() || document.useFlashAir || ChooseRemoteFolder(context)) &&
      WriteRemoteFile(context, kRemoteLogName, kRemoteConnectRecord);
  if (!started) {
    context.window.SetChecked(kRemoteCheck, false);
    return;
  }
  EnableRemoteButtons(context.window, true);
}

std::optional<ServoCommand> CurrentServoCommand(const EditorContext& context, BoxCheck check) {
  EditorDocument& document = context.document;
  ServoCommand command{.speed = document.modified ? document.servoSpeed : kUnchangedSpeed};
  for (std::size_t row = 0; row < ServoTable.size(); ++row) {
    // Outside the origin corrections the boxes are checked against what a word can hold, so
    // no number reaches the robot as another.
    const int box = ServoTable[row].valueBox;
    const ValueRange range = ServoValueRange(ServoTable[row], document);
    const auto value = check == BoxCheck::Shown ? ValidateValueBox(context, box, range)
                                                : ReadValueBoxQuietly(context.window, box, range);
    if (!value) return std::nullopt;
    command.servos[row] = *value;
  }
  if (document.modified) {
    command.colour = RemoteColourFor(static_cast<std::uint32_t>(document.remoteColourCount));
  }
  return command;
}

bool OnRemoteSend(const EditorContext& context) {
  const std::optional<ServoCommand> command = CurrentServoCommand(context, BoxCheck::Shown);
  if (!command) return false;
  const ServoLogRecord record = EncodeServoCommand(*command);
  if (!WriteRemoteFile(context, kServoCommandName, record)) {
    EndFailedConnection(context.window);
    return false;
  }
  // The colour moves on only with a command the robot was given, so the next one still differs
  // from the last it showed.
  if (command->colour) ++context.document.remoteColourCount;
  return true;
}

ServoSendRoad RemoteRoad(const EditorContext& context) {
  const EditorDocument& document = context.document;
  if (document.useFlashAir) {
    return {.card = true,
            .cardHost = context.services.cardHost ? context.services.cardHost() : std::string()};
  }
  if (document.remoteFolder.empty()) return {};
  return {.file = document.remoteFolder / platform::PathFromUtf8(kAddonFolder) /
                  platform::PathFromUtf8(kServoCommandName)};
}

void OnServoSendFailed(const EditorContext& context, const ServoSendResult& result, bool report) {
  switch (result.outcome) {
    case ServoSendOutcome::Sent:
      return;
    case ServoSendOutcome::Cancelled:  // the user stopped it, and knows why
      break;
    case ServoSendOutcome::Refused:
      if (report) context.host().Message(messages::kRemoteFileRefused, ui::MessageStyle::Report);
      break;
    case ServoSendOutcome::CardFailed:
      if (report) {
        const std::string args[] = {
            result.failure.empty() ? std::string(resources::LoadString(messages::kCardOtherFailure))
                                   : result.failure};
        context.host().Message(messages::kCardCommunicationFailed, ui::MessageStyle::Report, args);
      }
      break;
    case ServoSendOutcome::WriteFailed:
      if (report) context.host().Message(messages::kRemoteWriteFailed, ui::MessageStyle::Report);
      ForgetRemoteFolder(context.document);
      break;
  }
  EndFailedConnection(context.window);
}

bool ChooseRemoteFolder(const EditorContext& context) {
  if (context.host().Message(messages::kRemoteStart, ui::MessageStyle::ConfirmQuestion) !=
      ui::Answer::Ok) {
    return false;
  }
  const auto chosen = context.host().OpenFile(RemoteFileRequest());
  if (!chosen) return false;
  EditorDocument& document = context.document;
  document.remoteFolder = RemoteFolderOf(platform::PathFromUtf8(*chosen));
  config::WritePath(document.configPath, config::kRemoteFolder, document.remoteFolder);
  return true;
}

bool WriteRemoteFile(const EditorContext& context, std::string_view name,
                     std::span<const std::uint8_t> data) {
  EditorDocument& document = context.document;
  if (document.useFlashAir) return UploadRemoteFile(context, name, data);
  context.services.BeforeExchange();
  // Without a remote folder the path would name the working folder's ADDON, no robot's.
  if (document.remoteFolder.empty()) {
    context.host().Message(messages::kRemoteWriteFailed, ui::MessageStyle::Report);
    return false;
  }
  const auto path =
      document.remoteFolder / platform::PathFromUtf8(kAddonFolder) / platform::PathFromUtf8(name);
  if (platform::WriteWholeFile(path, data).ok()) return true;
  context.host().Message(messages::kRemoteWriteFailed, ui::MessageStyle::Report);
  ForgetRemoteFolder(document);
  return false;
}

}  // namespace zelvan
