#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zelvan::platform {

// Text inside the program is UTF-8, and a path made from it or turned into it must go through
// these. On Windows a path holds UTF-16, and the standard library reads a narrow string in
// the process's code page rather than as UTF-8; here both ways are spelled out. Neither
// throws: a byte that is no UTF-8, or half of a UTF-16 pair, becomes U+FFFD.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8OfPath(const std::filesystem::path& path);

}  // namespace zelvan::platform
