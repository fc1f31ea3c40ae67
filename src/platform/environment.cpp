/*
 * Reads the card host override from the environment, giving an empty string when the variable is
 * unset.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace zelvan::platform {

std::string CardHostFromEnvironment() {
  const char* value = std::getenv("ZELVAN_CARD_HOST");
  return value != nullptr ? value : "";
}

}  // namespace zelvan::platform
