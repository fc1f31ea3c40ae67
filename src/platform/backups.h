#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backup_record.h"
#include "platform/clock.h"

namespace zelvan::platform {

// Where copies of overwritten robot files are kept: $XDG_STATE_HOME/zelvan/backups, or
// ~/.local/state/zelvan/backups where that is not set; on Windows %LOCALAPPDATA%\Zelvan\backups,
// or "backups" beside Zelvan.ini (in configFolder) where that is not set. Empty when none
// names a folder.
std::filesystem::path BackupFolder(const std::filesystem::path& configFolder);

// How many backups of one file name stay; older ones go as new ones come.
inline constexpr std::size_t kBackupsKept = 20;

// A robot file is far smaller; a file this large is nothing a backup should copy or read.
inline constexpr std::size_t kLargestBackup = 16 * 1024 * 1024;

// A backup's record (backup_record.h) is the backup's name with this after it. No backup ever
// has a name ending so: a file whose name does is not kept.
inline constexpr std::string_view kBackupRecordSuffix = ".zelvan-origin";

enum class BackupStatus {
  Kept,
  Unchanged,  // the newest backup of this name and place already holds these bytes
  Failed,     // no folder, a place with no file name, or the folder could not be written
};

// Keeps bytes, as they were at place at time, as a backup in folder, which is created when
// needed, with a record of where they came from beside it. The backup is
// "NNNNNN_YYYYMMDD-HHMMSS_NAME": a sequence one past the highest in the folder, the time, and
// the file's name (the card name, or the last part of the local path); a name too long to fit
// is cut short and ends in a hash of the whole name ("…~0123456789abcdef.KPX"). Its record is
// the same name followed by kBackupRecordSuffix; a backup whose record cannot be written (or
// whose origin no record can hold) is kept without one, as backups were before records.
//
// Only the newest kBackupsKept of each name stay, whatever their place, the newest by the
// sequence, never by the clock, which may have been set back; backups named before the
// sequence ("YYYYMMDD-HHMMSS_NAME", "YYYYMMDD-HHMMSS-2_NAME") count as older than any with
// one. A backup goes with its record. Temporaries a killed write left in the folder go, and so
// do records whose backup is gone.
BackupStatus KeepBackup(const std::filesystem::path& folder, const BackupPlace& place,
                        const BackupContent& content, const LocalDateTime& time,
                        std::span<const std::uint8_t> bytes);

// One backup in the folder, as the history lists it.
struct BackupEntry {
  std::filesystem::path path;
  std::uint64_t sequence = 0;  // 0 for a backup named before the sequence
  // The name of the file backed up, UTF-8: its place's, where the record tells it, else as the
  // backup's name has it (a long name cut short).
  std::string fileName;
  LocalDateTime time;  // when it was taken, as its name says
  std::uint64_t size = 0;
  // Where it came from. None for a backup made before records, and for one whose record does
  // not decode or does not fit it (another name, another size): such a backup cannot be put
  // back, its place being unknown.
  std::optional<BackupOrigin> origin;
};

// Every backup in folder, newest first: by the sequence, then those named before it, by their
// time. Our temporaries, the records and any other file are not listed. Changes nothing in
// the folder. Empty when the folder cannot be read.
std::vector<BackupEntry> ListBackups(const std::filesystem::path& folder);

enum class BackupReadStatus {
  Ok,
  NotFound,  // gone since it was listed
  TooLarge,  // more than kLargestBackup bytes
  Altered,   // not the size its record says: changed since it was made
  Failed,
};

struct [[nodiscard]] BackupBytes {
  BackupReadStatus status = BackupReadStatus::Failed;
  std::vector<std::uint8_t> bytes;  // empty unless Ok
  bool ok() const { return status == BackupReadStatus::Ok; }
};

// The bytes of a listed backup.
BackupBytes ReadBackup(const BackupEntry& backup);

}  // namespace zelvan::platform
