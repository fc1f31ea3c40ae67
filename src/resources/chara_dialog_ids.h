#pragma once

// Control IDs of the character settings dialog (dialog 129).
namespace zelvan::chara_dialog_ids {

// One radio group: "not decided" (or "not initialised") and the three characters; the first
// character's button reads "initialised" while a flag record is shown.
inline constexpr int kNotDecidedRadio = 1002;
inline constexpr int kMischievousRadio = 1003;
inline constexpr int kNormalRadio = 1004;
inline constexpr int kCarefreeRadio = 1005;
inline constexpr int kReadButton = 4;
inline constexpr int kWriteButton = 5;
inline constexpr int kCloseButton = 2;

}  // namespace zelvan::chara_dialog_ids
