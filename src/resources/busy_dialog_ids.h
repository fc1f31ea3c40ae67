#pragma once

// Control IDs of the window shown while a card exchange takes a while (dialog 132); its
// キャンセル button is the standard Cancel (2).
namespace zelvan::busy_dialog_ids {

inline constexpr int kItemLabel = 1000;   // the name of the file being moved
inline constexpr int kBytesLabel = 1001;  // how many bytes so far, when known

}  // namespace zelvan::busy_dialog_ids
