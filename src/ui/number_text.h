#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvan::ui {

// A Japanese input method types numbers in full width. The value boxes read "０"–"９" and the
// minus signs "－" (U+FF0D) and "−" (U+2212) as the ASCII characters they stand for, so a value
// typed either way is the same value. Every other character stays as it is.
std::string HalfWidthNumber(std::string_view utf8);

// The ASCII digit a character stands for: '0'–'9' for themselves and for "０"–"９"; nothing for
// any other character. What digits-only boxes take as they are typed into.
std::optional<char> DigitOf(char32_t ch);

}  // namespace zelvan::ui
