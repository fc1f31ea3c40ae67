#include "chara/chara_settings.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "card/card_names.h"
#include "chara/chara_files.h"
#include "document/backups.h"
#include "document/config.h"
#include "formats/chara/chara_codec.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "resources/chara_dialog_ids.h"
#include "resources/message_ids.h"

namespace zelvan {

namespace {

using namespace chara_dialog_ids;

// Room for the percent-encoded character file name and its terminating zero.
constexpr std::size_t kCardNameCapacity = 32;
// The flag record is kept as a character record too: both are the robot's character file.
constexpr platform::BackupContent kBackedUp{platform::BackupKind::CharacterRecord};

ui::FileRequest CharaFileRequest(const EditorDocument& document) {
  return {.filter = "初期化ﾌｧｲﾙ|性格.LOG;flag.log||",
          .defaultExtension = "LOG",
          .initialName = platform::Utf8OfPath(document.charaPath)};
}

// What a read delivered: the record's bytes, or nothing and the message that says why (none
// when the card transfer has reported it, or when a file missing at opening is passed over).
struct Fetched {
  std::optional<std::vector<std::uint8_t>> bytes;
  std::optional<int> message;
};

Fetched FromCard(const EditorContext& context, bool askForFile) {
  EditorDocument& document = context.document;
  card::CardTransfer card = context.services.Card();
  std::array<std::uint8_t, kCharacterLayout.size> record{};
  const auto characterName = card::EncodeCardNamePercent(kCharacterFileName, kCardNameCapacity);
  const auto character = card.DownloadFile(characterName->text, record);
  document.charaLength = static_cast<std::int32_t>(character.count);
  // A longer file is taken as the record of its first bytes, as the folder road takes it.
  if (character.status == card::DownloadStatus::Ok && record[0] <= 1) {
    const std::span<const std::uint8_t> bytes(record.data(), character.count);
    RememberCardCopy(document, kCharacterFileName, bytes);
    return {.bytes = std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
  }
  // The card that failed once is not asked again: one report, one wait.
  if (character.status == card::DownloadStatus::Failed) return {};

  std::array<std::uint8_t, kFlagLayout.size> flag{};
  const auto flagRead = card.DownloadFile(kFlagFileName, flag);
  document.charaLength = static_cast<std::int32_t>(flagRead.count);
  switch (flagRead.status) {
    case card::DownloadStatus::Failed:
      return {};
    case card::DownloadStatus::Missing: {
      if (!askForFile) return {};
      const bool characterPassedOver = character.status == card::DownloadStatus::Ok;
      return {.message =
                  characterPassedOver ? messages::kCharaBadFile : messages::kCharaReadFailed};
    }
    case card::DownloadStatus::Ok:
      break;
  }
  // A flag file with more in it is no flag record; writing one byte back would cut it short.
  if (flagRead.exceedsCapacity) return {.message = messages::kCharaBadFile};
  const std::span<const std::uint8_t> bytes(flag.data(), flagRead.count);
  RememberCardCopy(document, kFlagFileName, bytes);
  return {.bytes = std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

Fetched FromFolder(const EditorContext& context) {
  // At most one character record is read: a longer file is taken as its first record.
  platform::ReadResult read =
      platform::ReadWholeFile(context.document.charaPath, kCharacterLayout.size);
  if (!read.ok()) return {.message = messages::kCharaReadFailed};
  context.document.charaLength = static_cast<std::int32_t>(read.bytes.size());
  return {.bytes = std::move(read.bytes)};
}

// A write after a refused read would put a record of the wrong size or kind over the file.
bool ReadFailed(const EditorContext& context, std::optional<int> message) {
  if (message) context.host().Message(*message, ui::MessageStyle::Report);
  context.window.Enable(kWriteButton, false);
  return false;
}

void ShowKind(ui::Dialog& window, CharaKind kind) {
  const bool character = kind == CharaKind::Character;
  window.SetText(kMischievousRadio, character ? "やんちゃ" : "初期化済");
  window.Show(kNormalRadio, character);
  window.Show(kCarefreeRadio, character);
}

int ButtonOf(const CharaValue& value) {
  if (!value.decided) return kNotDecidedRadio;
  if (value.kind == CharaKind::Flag) return kMischievousRadio;
  return kMischievousRadio + static_cast<int>(value.character);
}

void ShowValue(ui::Dialog& window, const CharaValue& value) {
  const int checked = ButtonOf(value);
  for (int radio : {kNotDecidedRadio, kMischievousRadio, kNormalRadio, kCarefreeRadio}) {
    window.SetChecked(radio, radio == checked);
  }
}

CharaValue ValueOfButtons(const ui::Dialog& window, CharaKind kind) {
  if (kind == CharaKind::Flag) {
    return {.kind = kind, .decided = window.IsChecked(kMischievousRadio)};
  }
  CharaValue value{.kind = kind, .decided = !window.IsChecked(kNotDecidedRadio)};
  if (window.IsChecked(kNormalRadio)) {
    value.character = Character::Normal;
  } else if (window.IsChecked(kCarefreeRadio)) {
    value.character = Character::Carefree;
  }
  return value;
}

}  // namespace

bool LoadCharacterSettings(const EditorContext& context, bool askForFile) {
  EditorDocument& document = context.document;
  if (!document.useFlashAir && askForFile) {
    const auto chosen = context.host().OpenFile(CharaFileRequest(document));
    if (!chosen) return true;
    document.charaPath = platform::PathFromUtf8(*chosen);
  }
  const Fetched fetched =
      document.useFlashAir ? FromCard(context, askForFile) : FromFolder(context);
  if (!fetched.bytes) return ReadFailed(context, fetched.message);

  const std::optional<CharaKind> kind = CharaKindForLength(fetched.bytes->size());
  if (!kind) return ReadFailed(context, messages::kCharaBadFile);
  // The kind shows as soon as the length is known, even when the value turns out bad.
  ShowKind(context.window, *kind);
  const CharaDecoded decoded = DecodeChara(*fetched.bytes);
  if (!decoded.ok()) return ReadFailed(context, messages::kCharaBadFile);

  ShowValue(context.window, *decoded.value);
  // The key remembers the folder road's file. The card road has no path of its own to store,
  // and storing the document's (empty until the folder road's opening fills it) would erase it.
  if (!document.useFlashAir) {
    config::WritePath(document.configPath, config::kCharaPath, document.charaPath);
  }
  context.window.Enable(kWriteButton, true);
  return true;
}

bool WriteCharacterSettings(const EditorContext& context) {
  EditorDocument& document = context.document;
  const std::optional<CharaKind> kind = CharaKindForLength(document.charaLength);
  bool written = false;
  if (kind) {
    const std::vector<std::uint8_t> record = EncodeChara(ValueOfButtons(context.window, *kind));
    if (document.useFlashAir) {
      const std::string_view fileName =
          kind == CharaKind::Character ? kCharacterFileName : kFlagFileName;
      const auto name = card::EncodeCardNameUtf8(fileName);
      if (name) written = UploadRobotFile(document, context.services, "", *name, record, kBackedUp);
    } else {
      BackUpLocalFile(document, context.services, document.charaPath, record, kBackedUp);
      written = platform::WriteWholeFile(document.charaPath, record).ok();
    }
  }
  context.host().Message(written ? messages::kCharaWritten : messages::kCharaWriteFailed,
                         ui::MessageStyle::Report);
  return written;
}

}  // namespace zelvan
