#pragma once

// Helpers of the Win32 implementations only: environment values as the system holds them
// (UTF-16; the C library's narrow copy is in the ANSI code page).

#include <optional>
#include <string>

namespace zelvan::platform {

// Nothing when the variable is not set.
std::optional<std::wstring> EnvironmentVariable(const wchar_t* name);

}  // namespace zelvan::platform
