#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zelvan::platform {

// Text inside the program is UTF-8, and a path made from it or turned into it must go through
// these. On Windows a path holds UTF-16, and the standard library reads a narrow string in
// the process's code page rather than as UTF-8; here both ways are spelled out.
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
#ifdef _WIN32
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
#else
  return std::filesystem::path(utf8);
#endif
}

inline std::string Utf8OfPath(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
#else
  return path.string();
#endif
}

}  // namespace zelvan::platform
