#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zelvan::ui {

// text with %1..%9 replaced by args[0..8]; a placeholder without an argument becomes empty,
// and an argument is never read for placeholders of its own.
std::string FillPlaceholders(std::string_view text, std::span<const std::string> args);

}  // namespace zelvan::ui
