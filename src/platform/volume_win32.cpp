#include <windows.h>

#include <string>

#include "platform/volume.h"

namespace fs = std::filesystem;

namespace zelvan::platform {

fs::path VolumeRootOf(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::weakly_canonical(fs::absolute(path, error), error);
  if (error) absolute = fs::absolute(path, error).lexically_normal();
  // A volume mounted in a folder of another one has that folder as its root, as a drive has
  // its letter; the system knows both, for paths that do not exist yet too.
  std::wstring root(absolute.native().size() + MAX_PATH + 1, L'\0');
  if (::GetVolumePathNameW(absolute.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
    root.resize(root.find(L'\0'));
    if (!root.empty()) return fs::path(root);
  }
  return absolute.root_path();
}

}  // namespace zelvan::platform
