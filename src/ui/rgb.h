#pragma once

#include <cstdint>

namespace zelvan::ui {

// A colour as the colour dialog and a colour swatch take it.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

}  // namespace zelvan::ui
