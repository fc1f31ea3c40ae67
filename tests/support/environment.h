#pragma once

// The process's environment, set and cleared the same way on POSIX and Windows. On Windows the
// value goes in as UTF-16, so the system's own lookups (GetEnvironmentVariableW) see it too.

#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/paths.h"

namespace zelvan::testing {

inline void SetEnvironment(const char* name, const std::string& utf8Value) {
#ifdef _WIN32
  // An empty value would remove the variable here; nothing asks for one.
  (void)::_wputenv_s(platform::PathFromUtf8(name).c_str(),
                     platform::PathFromUtf8(utf8Value).c_str());
#else
  (void)::setenv(name, utf8Value.c_str(), 1);
#endif
}

inline void UnsetEnvironment(const char* name) {
#ifdef _WIN32
  (void)::_wputenv_s(platform::PathFromUtf8(name).c_str(), L"");
#else
  (void)::unsetenv(name);
#endif
}

inline std::optional<std::string> Environment(const char* name) {
#ifdef _WIN32
  const wchar_t* value = ::_wgetenv(platform::PathFromUtf8(name).c_str());
  if (value == nullptr) return std::nullopt;
  return platform::Utf8OfPath(value);
#else
  const char* value = ::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
#endif
}

// Restores one environment variable when it goes.
class ScopedVariable {
 public:
  // Null value: the variable is unset for the scope.
  ScopedVariable(const char* name, const char* value) : name_(name), old_(Environment(name)) {
    if (value) {
      SetEnvironment(name, value);
    } else {
      UnsetEnvironment(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      SetEnvironment(name_, *old_);
    } else {
      UnsetEnvironment(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Where a run keeps its backups: the variable that moves them, and the folders below it.
#ifdef _WIN32
inline constexpr char kBackupRootVariable[] = "LOCALAPPDATA";
inline constexpr char kBackupProgramFolder[] = "Zelvan";
#else
inline constexpr char kBackupRootVariable[] = "XDG_STATE_HOME";
inline constexpr char kBackupProgramFolder[] = "zelvan";
#endif

}  // namespace zelvan::testing
