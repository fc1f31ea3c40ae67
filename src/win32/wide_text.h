#pragma once

#include <string>
#include <string_view>

namespace zelvan::win32 {

// The editor's text is UTF-8; the window system's is UTF-16. Bytes that are no UTF-8 become
// U+FFFD rather than nothing, so a broken name still shows where it is.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace zelvan::win32
