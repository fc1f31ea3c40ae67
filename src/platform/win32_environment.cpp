#include "platform/win32_environment.h"

#include <windows.h>

namespace zelvan::platform {

std::optional<std::wstring> EnvironmentVariable(const wchar_t* name) {
  std::wstring value(256, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD size =
        ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    if (size == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::wstring();
    }
    // Too small a buffer gives the size needed, null included; otherwise the length.
    if (size < value.size()) {
      value.resize(size);
      return value;
    }
    value.resize(size);
  }
}

}  // namespace zelvan::platform
