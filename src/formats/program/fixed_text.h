#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace zelvan {

// String literals joined at compile time. Templates mix ASCII markup with CP932 bytes spelled
// out as escapes; joining the pieces keeps an escape from swallowing the text after it.
template <std::size_t... N>
constexpr std::array<char, (0 + ... + (N - 1))> JoinText(const char (&... parts)[N]) {
  std::array<char, (0 + ... + (N - 1))> joined{};
  std::size_t at = 0;
  ((std::copy_n(parts, N - 1, joined.begin() + static_cast<std::ptrdiff_t>(at)), at += N - 1), ...);
  return joined;
}

template <std::size_t N>
constexpr std::string_view AsText(const std::array<char, N>& text) {
  return {text.data(), text.size()};
}

}  // namespace zelvan
