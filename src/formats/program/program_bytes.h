#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/program/program_image.h"

namespace zelvan {

// The whole image, spare capacity included: a patch lands at its position even when the file
// is shorter, and only the file's own length is ever written back. The fixed extent keeps every
// table position inside it.
using ProgramBytes = std::span<std::uint8_t, ProgramImage::kCapacity>;
using ConstProgramBytes = std::span<const std::uint8_t, ProgramImage::kCapacity>;

inline void PutText(ProgramBytes image, std::size_t position, std::string_view text) {
  std::transform(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(position),
                 [](char c) { return static_cast<std::uint8_t>(c); });
}

}  // namespace zelvan
