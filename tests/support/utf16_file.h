#pragma once

#include <bit>
#include <string>
#include <string_view>

namespace zelvan::testing {

// A settings file as Notepad saves it as "Unicode": a byte-order mark, then the text's UTF-16
// units in that byte order. The units are spelt out, so a lone surrogate can be one of them.
inline std::string Utf16File(std::u16string_view text, std::endian order = std::endian::little) {
  std::string bytes;
  const auto put = [&](char16_t unit) {
    const auto low = static_cast<char>(unit & 0xFF);
    const auto high = static_cast<char>(unit >> 8);
    bytes += order == std::endian::little ? low : high;
    bytes += order == std::endian::little ? high : low;
  };
  put(u'\uFEFF');
  for (const char16_t unit : text) put(unit);
  return bytes;
}

}  // namespace zelvan::testing
