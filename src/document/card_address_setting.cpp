/*
 * Builds the card-address function. Each call returns fixed when it is set; otherwise it reads the
 * HOST key afresh through EffectiveCardAddress.
 */
#include "document/card_address_setting.h"

#include "card/card_address.h"
#include "document/config.h"

namespace zelvan {

std::function<std::string()> CardAddressSource(std::filesystem::path configPath,
                                               std::string fixed) {
  return [configPath = std::move(configPath), fixed = std::move(fixed)] {
    if (!fixed.empty()) return fixed;
    return card::EffectiveCardAddress({}, config::ReadText(configPath, config::kCardAddress));
  };
}

}  // namespace zelvan
