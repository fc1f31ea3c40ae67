#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace zelvan {

// Where every card exchange finds the card's address: fixed when it is not empty (the
// environment's override, a test's fake card); otherwise the configuration's HOST as it is at
// that moment, so an address the user sets applies at the next exchange without a restart.
std::function<std::string()> CardAddressSource(std::filesystem::path configPath, std::string fixed);

}  // namespace zelvan
