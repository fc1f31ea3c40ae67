#pragma once

// Control IDs of the backup history window (dialog 135).
namespace zelvan::history_dialog_ids {

inline constexpr int kBackupTable = 1300;
inline constexpr int kComparisonTable = 1301;
// The value set a STARTUP.XML backup is compared by: origin, lower limit, upper limit.
inline constexpr int kOriginSetRadio = 1302;
inline constexpr int kLowerSetRadio = 1303;
inline constexpr int kUpperSetRadio = 1304;
inline constexpr int kRestoreButton = 1305;
// What the comparison could not show, or why the chosen backup cannot be put back.
inline constexpr int kNoteText = 1306;

}  // namespace zelvan::history_dialog_ids
