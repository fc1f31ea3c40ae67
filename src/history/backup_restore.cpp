#include "history/backup_restore.h"

#include <string_view>
#include <system_error>

#include "card/card_names.h"
#include "document/backups.h"
#include "formats/startup/startup_layout.h"
#include "history/backup_comparison.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "resources/message_ids.h"
#include "startup/startup_settings.h"

namespace zelvan {

namespace {

using platform::BackupKind;
using platform::BackupPlace;
using platform::BackupRoad;

// Room for the percent-encoded card path and its terminating zero.
constexpr std::size_t kCardPathCapacity = 1024;

std::string CardPath(const BackupPlace& place) {
  if (place.cardFolder.empty()) return place.cardName;
  return place.cardFolder + "/" + place.cardName;
}

struct WriteMessages {
  int written;
  int failed;
};

// Each kind's own write reports, as its window's 書出し shows them.
WriteMessages MessagesOf(BackupKind kind) {
  switch (kind) {
    case BackupKind::StartupSettings:
      return {messages::kStartupWritten, messages::kStartupWriteFailed};
    case BackupKind::MainProgram:
      return {messages::kProgramWritten, messages::kProgramWriteFailed};
    case BackupKind::CharacterRecord:
      return {messages::kCharaWritten, messages::kCharaWriteFailed};
  }
  return {messages::kStartupWritten, messages::kStartupWriteFailed};
}

// A card download of the file at place, into at most capacity bytes (one more is asked for, so
// a longer file is told apart).
CurrentFile DownloadCurrent(const AppServices& services, const BackupPlace& place,
                            std::size_t capacity) {
  const auto path = card::EncodeCardNamePercent(CardPath(place), kCardPathCapacity);
  if (!path) return {};
  std::vector<std::uint8_t> buffer(capacity + 1);
  const card::DownloadResult download = services.Card().DownloadFile(path->text, buffer);
  switch (download.status) {
    case card::DownloadStatus::Failed:
      return {};
    case card::DownloadStatus::Missing:
      return {CurrentFile::Status::Missing, {}};
    case card::DownloadStatus::Ok:
      break;
  }
  if (download.exceedsCapacity || download.count > capacity) return {};
  buffer.resize(download.count);
  return {CurrentFile::Status::Read, std::move(buffer)};
}

CurrentFile ReadLocal(const BackupPlace& place, std::size_t capacity) {
  platform::ReadResult read = platform::ReadWholeFile(platform::PathFromUtf8(place.localPath),
                                                      capacity, platform::CacheUse::Bypass);
  if (read.status == platform::ReadStatus::NotFound) return {CurrentFile::Status::Missing, {}};
  if (!read.ok() || read.exceedsCapacity) return {};
  return {CurrentFile::Status::Read, std::move(read.bytes)};
}

// Whether place is the STARTUP.XML the main window holds and would write to.
bool IsHeldStartup(const EditorDocument& document, const BackupPlace& place) {
  if (!HeldStartupWritesBack(document)) return false;
  if (place.road == BackupRoad::Card) {
    return document.startupSource == StartupSource::Card && place.cardFolder.empty() &&
           place.cardName == kStartupFileName;
  }
  if (document.startupSource != StartupSource::Folder) return false;
  std::error_code error;
  return std::filesystem::equivalent(document.startupSourcePath,
                                     platform::PathFromUtf8(place.localPath), error) &&
         !error;
}

// Values the main window holds unsaved: written, given up, or kept (the restore is off).
enum class Unsaved { None, Written, GivenUp, Kept };

Unsaved AskAboutUnsaved(const EditorContext& main) {
  if (!main.document.modified) return Unsaved::None;
  if (main.host().Message(messages::kUnsavedValues, ui::MessageStyle::Question) !=
      ui::Answer::Yes) {
    return Unsaved::GivenUp;
  }
  // The user asked to keep the values: when they could not be written, nothing goes ahead.
  return WriteStartupSettings(main) ? Unsaved::Written : Unsaved::Kept;
}

bool WriteToFolder(const EditorContext& main, const platform::BackupOrigin& origin,
                   std::span<const std::uint8_t> bytes) {
  const std::filesystem::path file = platform::PathFromUtf8(origin.place.localPath);
  BackUpLocalFile(main.document, main.services, file, bytes, origin.content);
  return platform::WriteWholeFile(file, bytes).ok();
}

bool WriteToCard(const EditorContext& main, const platform::BackupOrigin& origin,
                 std::span<const std::uint8_t> bytes) {
  const BackupPlace& place = origin.place;
  const auto name = card::EncodeCardNameUtf8(place.cardName);
  if (!name) return false;
  // What the card holds now becomes the backup of this write; without it, nothing is replaced.
  const CurrentFile now = DownloadCurrent(main.services, place, LargestFileOf(origin.content.kind));
  if (now.status == CurrentFile::Status::Failed) return false;
  if (now.status == CurrentFile::Status::Read) {
    RememberCardCopy(main.document, CardPath(place), now.bytes);
  } else {
    main.document.cardCopies.erase(CardPath(place));
  }
  return UploadRobotFile(main.document, main.services, place.cardFolder, *name, bytes,
                         origin.content);
}

}  // namespace

CurrentFile ReadCurrentFile(const AppServices& services, const BackupPlace& place,
                            BackupKind kind) {
  const std::size_t capacity = LargestFileOf(kind);
  if (place.road == BackupRoad::Card) return DownloadCurrent(services, place, capacity);
  return ReadLocal(place, capacity);
}

std::string PlaceText(const BackupPlace& place) {
  if (place.road == BackupRoad::Card) return "FlashAir:/" + CardPath(place);
  return place.localPath;
}

RestoreResult RestoreBackup(const EditorContext& main, const platform::BackupOrigin& origin,
                            std::span<const std::uint8_t> bytes) {
  const Unsaved unsaved = AskAboutUnsaved(main);
  if (unsaved == Unsaved::Kept) return RestoreResult::Cancelled;
  const std::string args[] = {PlaceText(origin.place)};
  if (main.host().Message(messages::kRestoreQuestion, ui::MessageStyle::Question, args) !=
      ui::Answer::Yes) {
    return RestoreResult::Cancelled;
  }
  // Asked before the write: the write's own backup may make the held file's place look new.
  const bool held = origin.content.kind == BackupKind::StartupSettings &&
                    IsHeldStartup(main.document, origin.place);
  const bool written = origin.place.road == BackupRoad::Card ? WriteToCard(main, origin, bytes)
                                                             : WriteToFolder(main, origin, bytes);
  const WriteMessages reports = MessagesOf(origin.content.kind);
  main.host().Message(written ? reports.written : reports.failed, ui::MessageStyle::Report);
  if ((written && held) || unsaved == Unsaved::GivenUp) {
    // The window shows the file as it is now; values it cannot show are not left behind.
    main.document.modified = false;
    if (main.document.startupSource == StartupSource::None ||
        !ReadStartupSettings(main, StartupRead::Reread)) {
      ClearStartupFields(main);
    }
  }
  return written ? RestoreResult::Restored : RestoreResult::Failed;
}

}  // namespace zelvan
