#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvan::platform {

// What becomes of a surrogate without its partner, and of bytes that are no UTF-8.
//  Keep: a lone surrogate is written as the three bytes UTF-8 would give it were it a
//        character (ED A0 80 for D800), and those bytes turn back into the same unit, so text
//        from a file goes back into it unit for unit. Other bytes that are no UTF-8 have no
//        counterpart.
//  Replace: both become U+FFFD.
enum class LoneSurrogates { Keep, Replace };

std::string Utf8OfUtf16(std::u16string_view units, LoneSurrogates lone);
// Nothing only with Keep, for bytes that are neither UTF-8 nor a kept lone surrogate.
std::optional<std::u16string> Utf16OfUtf8(std::string_view text, LoneSurrogates lone);

}  // namespace zelvan::platform
