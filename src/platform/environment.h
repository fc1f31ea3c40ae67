#pragma once

#include <string>

namespace zelvan::platform {

// ZELVAN_CARD_HOST: the Wi-Fi SD card's host name (or host:port) that overrides the user's
// setting for this run, for tests and for those who start the editor from a shell. Empty when
// the variable is unset or empty.
std::string CardHostFromEnvironment();

}  // namespace zelvan::platform
