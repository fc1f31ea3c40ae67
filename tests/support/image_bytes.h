#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/program/program_bytes.h"
#include "formats/program/program_image.h"

namespace zelvan::testing {

// The image as the editor holds it after loading file: the file, then spare capacity that an
// earlier, longer file left filled with spare.
inline std::vector<std::uint8_t> HeldImage(const std::vector<std::uint8_t>& file,
                                           std::uint8_t spare = 0xEE) {
  std::vector<std::uint8_t> image(ProgramImage::kCapacity, spare);
  std::copy(file.begin(), file.end(), image.begin());
  return image;
}

inline ProgramBytes Patchable(std::vector<std::uint8_t>& image) {
  return ProgramBytes(image.data(), ProgramImage::kCapacity);
}

inline std::string Text(const std::vector<std::uint8_t>& bytes, std::size_t position,
                        std::size_t length) {
  if (position >= bytes.size()) return {};
  length = std::min(length, bytes.size() - position);
  return {bytes.begin() + static_cast<std::ptrdiff_t>(position),
          bytes.begin() + static_cast<std::ptrdiff_t>(position + length)};
}

// Where actual first departs from expected, with the bytes around it; empty when they agree.
inline std::string Difference(const std::vector<std::uint8_t>& actual,
                              const std::vector<std::uint8_t>& expected) {
  const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  if (a == actual.end() && e == expected.end()) return {};
  const std::size_t at = static_cast<std::size_t>(a - actual.begin());
  const std::size_t from = at < 8 ? 0 : at - 8;
  return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
         ", first difference at " + std::to_string(at) + ": \"" + Text(actual, from, 40) +
         "\" instead of \"" + Text(expected, from, 40) + "\"";
}

}  // namespace zelvan::testing
