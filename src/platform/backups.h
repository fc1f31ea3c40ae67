#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/clock.h"

namespace zelvan::platform {

// Where copies of overwritten robot files are kept: $XDG_STATE_HOME/zelvan/backups, or
// ~/.local/state/zelvan/backups where that is not set; on Windows %LOCALAPPDATA%\Zelvan\backups,
// or "backups" beside Zelvan.ini (in configFolder) where that is not set. Empty when none
// names a folder.
std::filesystem::path BackupFolder(const std::filesystem::path& configFolder);

// How many backups of one file name stay; older ones go as new ones come.
inline constexpr std::size_t kBackupsKept = 20;

enum class BackupStatus {
  Kept,
  Unchanged,  // the newest backup of this name already holds these bytes
  Failed,     // no folder, a name that is no file name, or the folder could not be written
};

// Keeps bytes as a backup of fileName (a bare file name) taken at time, in folder, which is
// created when needed. The backup is "NNNNNN_YYYYMMDD-HHMMSS_NAME": a sequence one past the
// highest in the folder, the time, and the file's name; a name too long to fit is cut short
// and ends in a hash of the whole name ("…~0123456789abcdef.KPX"). Only the newest
// kBackupsKept of each name stay, the newest by the sequence, never by the clock, which may
// have been set back; backups named before the sequence ("YYYYMMDD-HHMMSS_NAME",
// "YYYYMMDD-HHMMSS-2_NAME") count as older than any with one. Temporaries a killed write left
// in the folder go.
BackupStatus KeepBackup(const std::filesystem::path& folder, std::string_view fileName,
                        const LocalDateTime& time, std::span<const std::uint8_t> bytes);

}  // namespace zelvan::platform
