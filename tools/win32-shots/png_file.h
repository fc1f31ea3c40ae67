#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace zelvan::shots {

// Writes 8-bit RGB pixels (rows top to bottom, three bytes a pixel) as a PNG file. The image
// data is stored uncompressed, which every reader takes and no library is needed for.
bool WritePng(const std::filesystem::path& file, int width, int height,
              std::span<const std::uint8_t> rgb);

}  // namespace zelvan::shots
