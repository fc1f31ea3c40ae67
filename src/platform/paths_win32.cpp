/*
 * Windows versions of the UTF-8 path conversions, which copy between char16_t and wchar_t strings
 * so the UTF-16 helpers can be used.
 */
#include "platform/paths.h"

#include "platform/utf16.h"

namespace zelvan::platform {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  const std::u16string units = *Utf16OfUtf8(utf8, LoneSurrogates::Replace);
  // Windows wchar_t is 16 bits, so each UTF-16 unit copies across unchanged.
  return std::filesystem::path(std::wstring(units.begin(), units.end()));
}

std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  return Utf8OfUtf16(std::u16string(wide.begin(), wide.end()), LoneSurrogates::Replace);
}

}  // namespace zelvan::platform
