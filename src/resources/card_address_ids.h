#pragma once

// Control IDs of the card's address window (dialog 134).
namespace zelvan::card_address_ids {

inline constexpr int kAddressBox = 1200;
inline constexpr int kCheckButton = 1201;
inline constexpr int kResultText = 1202;

}  // namespace zelvan::card_address_ids
