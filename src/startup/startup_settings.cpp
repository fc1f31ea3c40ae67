#include "startup/startup_settings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/backups.h"
#include "document/config.h"
#include "formats/startup/startup_codec.h"
#include "formats/startup/startup_layout.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "resources/main_window_ids.h"
#include "resources/message_ids.h"
#include "startup/servo_table.h"
#include "startup/value_box.h"

namespace zelvan {

namespace {

using namespace main_window_ids;

constexpr platform::BackupContent kBackedUp{platform::BackupKind::StartupSettings};

ui::FileRequest StartupFileRequest(const EditorDocument& document) {
  return {.filter = "ﾈﾙｶ設定ﾌｧｲﾙ|STARTUP.XML||",
          .defaultExtension = "XML",
          .initialName = std::string(kStartupFileName),
          .initialFolder = platform::Utf8OfPath(document.startupPath.parent_path())};
}

// A read that failed. A normal read leaves no good copy held; the folder road forgets the
// stored path, the card road never touches it.
bool ReadFailed(const EditorContext& context, StartupRead read, std::optional<int> message) {
  EditorDocument& document = context.document;
  if (message) context.host().Message(*message, ui::MessageStyle::Report);
  if (read != StartupRead::Import) document.startupSource = StartupSource::None;
  if (!document.useFlashAir) document.startupPath.clear();
  return false;
}

std::span<std::uint8_t> HeldImage(EditorDocument& document) {
  return {document.startupImage->bytes.data(), static_cast<std::size_t>(document.startupLength)};
}

void EnableAttenuator(ui::Dialog& window, bool enabled) {
  window.Enable(kAttenuatorBox, enabled);
  window.Enable(kAttenuatorSpin, enabled);
}

// Fills the boxes with what was decoded, also when the decode stopped part-way.
void ShowDecoded(ui::Dialog& window, const StartupDecoded& decoded) {
  if (decoded.error && decoded.error->field == StartupFieldError::Field::Attenuator) return;
  if (decoded.values.attenuator) {
    EnableAttenuator(window, true);
    window.SetText(kAttenuatorBox, std::to_string(*decoded.values.attenuator));
  } else {
    EnableAttenuator(window, false);
    window.SetText(kAttenuatorBox, "");
  }
  for (std::size_t i = 0; i < decoded.servosDecoded; ++i) {
    window.SetText(ServoTable[i].valueBox, std::to_string(decoded.values.servos[i]));
  }
}

// After a failed import the attenuator box shows what the held file can store: nothing when it
// has no attenuator field, so a write never reports a value it did not store.
void FollowHeldAttenuator(const EditorContext& context) {
  if (HasAttenuatorMarker(HeldImage(context.document))) {
    EnableAttenuator(context.window, false);
    if (!context.window.Text(kAttenuatorBox).empty()) context.window.SetText(kAttenuatorBox, "");
  } else {
    EnableAttenuator(context.window, true);
  }
}

bool WritesBackHere(const EditorDocument& document) {
  switch (document.startupSource) {
    case StartupSource::None:
      return false;
    case StartupSource::Card:
      return document.useFlashAir;
    case StartupSource::Folder:
      return !document.useFlashAir;
  }
  return false;
}

// The boxes as values for the image, or nothing when one of them was refused (and reported).
std::optional<StartupValues> ValuesFromBoxes(const EditorContext& context) {
  StartupValues values;
  if (context.window.IsEnabled(kAttenuatorBox) &&
      !HasAttenuatorMarker(HeldImage(context.document))) {
    values.attenuator = ValidateValueBox(context, kAttenuatorBox, kAttenuatorRange);
    if (!values.attenuator) return std::nullopt;
  }
  for (std::size_t i = 0; i < ServoTable.size(); ++i) {
    const ServoRow& row = ServoTable[i];
    const auto value =
        ValidateValueBox(context, row.valueBox, ServoValueRange(row, context.document));
    if (!value) return std::nullopt;
    values.servos[i] = *value;
  }
  return values;
}

}  // namespace

bool ReadStartupSettings(const EditorContext& context, StartupRead read) {
  EditorDocument& document = context.document;
  const bool import = read == StartupRead::Import;
  // An import always reads a local file, whatever the road.
  const bool fromCard = !import && document.useFlashAir;
  std::filesystem::path path = document.startupPath;
  // The file is read aside; the held image changes only when the whole read succeeds.
  std::vector<std::uint8_t> file;

  if (fromCard) {
    file.resize(StartupImage::kCapacity);
    const auto download = context.services.Card().DownloadFile(kStartupFileName, file);
    switch (download.status) {
      case card::DownloadStatus::Failed:  // the card transfer has shown why
        return ReadFailed(context, read, std::nullopt);
      case card::DownloadStatus::Missing:
        return ReadFailed(context, read,
                          read == StartupRead::AtOpening
                              ? std::nullopt
                              : std::optional<int>(messages::kStartupReadFailed));
      case card::DownloadStatus::Ok:
        break;
    }
    // A longer file would be cut short by the next write.
    if (download.exceedsCapacity) return ReadFailed(context, read, messages::kStartupReadFailed);
    file.resize(download.count);
  } else {
    if (read == StartupRead::AskForFile || import) {
      const auto chosen = context.host().OpenFile(StartupFileRequest(document));
      if (!chosen) return true;
      path = platform::PathFromUtf8(*chosen);
    }
    auto fetched =
        platform::ReadWholeFile(path, import ? kStartupImportCapacity : StartupImage::kCapacity);
    if (!fetched.ok() || (fetched.exceedsCapacity && !import)) {
      return ReadFailed(context, read, messages::kStartupReadFailed);
    }
    file = std::move(fetched.bytes);
  }

  // An import takes its values at the positions of the file already held.
  const auto layout =
      LayoutForLength(import ? static_cast<std::size_t>(document.startupLength) : file.size());
  const StartupDecoded decoded = DecodeStartup(file, layout, document.valueSet);
  ShowDecoded(context.window, decoded);
  if (!decoded.ok()) {
    if (import) FollowHeldAttenuator(context);
    const bool attenuator = decoded.error->field == StartupFieldError::Field::Attenuator;
    return ReadFailed(context, read,
                      attenuator ? messages::kStartupReadFailed : messages::kStartupBadValue);
  }

  std::copy(file.begin(), file.end(), document.startupImage->bytes.begin());
  if (import) {
    document.modified = true;
    return true;
  }
  document.startupLength = static_cast<std::int32_t>(file.size());
  if (fromCard) {
    document.startupSource = StartupSource::Card;
    document.startupSourcePath.clear();
    RememberCardCopy(document, kStartupFileName, file);
  } else {
    document.startupSource = StartupSource::Folder;
    document.startupSourcePath = path;
    document.startupPath = path;
    config::WritePath(document.configPath, config::kStartupPath, path);
  }
  document.modified = false;
  for (int button : {kWriteButton, kImportButton, kStartProgramButton}) {
    context.window.Enable(button, true);
  }
  return true;
}

bool WriteStartupSettings(const EditorContext& context) {
  EditorDocument& document = context.document;
  // Only a good copy is written, and only back to where it was read: an image from the card
  // never replaces a local file, nor an unread image the card's file.
  if (!WritesBackHere(document)) {
    context.host().Message(messages::kStartupWriteFailed, ui::MessageStyle::Report);
    return false;
  }
  const std::optional<StartupValues> values = ValuesFromBoxes(context);
  if (!values) return false;

  const std::span<std::uint8_t> image = HeldImage(document);
  const auto layout = LayoutForLength(image.size());
  bool written = EncodeStartup(*values, layout, document.valueSet, image);
  if (written && document.startupSource == StartupSource::Card) {
    written = UploadRobotFile(document, context.services, "", kStartupFileName, image, kBackedUp);
  } else if (written) {
    BackUpLocalFile(document, context.services, document.startupSourcePath, image, kBackedUp);
    written = platform::WriteWholeFile(document.startupSourcePath, image).ok();
  }
  if (!written) {
    context.host().Message(messages::kStartupWriteFailed, ui::MessageStyle::Report);
    return false;
  }
  context.host().Message(messages::kStartupWritten, ui::MessageStyle::Report);
  document.modified = false;
  return true;
}

bool HeldStartupWritesBack(const EditorDocument& document) { return WritesBackHere(document); }

void ClearStartupFields(const EditorContext& context) {
  ui::Dialog& window = context.window;
  window.SetText(kAttenuatorBox, "");
  for (const ServoRow& row : ServoTable) window.SetText(row.valueBox, "");
  for (int button : {kWriteButton, kRemoteSendButton, kImportButton, kStartProgramButton}) {
    window.Enable(button, false);
  }
  context.document.modified = false;
}

}  // namespace zelvan
