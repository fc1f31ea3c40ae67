#include <sys/stat.h>

#include "platform/volume.h"

namespace fs = std::filesystem;

namespace zelvan::platform {

std::filesystem::path MountPointOf(const std::filesystem::path& path) {
  std::error_code error;
  fs::path current = fs::weakly_canonical(fs::absolute(path, error), error);
  if (error) return {};
  struct stat info {};
  while (::stat(current.c_str(), &info) != 0) {
    if (current == current.parent_path()) return {};
    current = current.parent_path();
  }
  // Climb while the parent lies on the same device; the last folder there is the mount point.
  if (!S_ISDIR(info.st_mode)) current = current.parent_path();
  const dev_t device = info.st_dev;
  while (current != current.parent_path()) {
    struct stat parent {};
    if (::stat(current.parent_path().c_str(), &parent) != 0 || parent.st_dev != device) break;
    current = current.parent_path();
  }
  return current;
}

}  // namespace zelvan::platform
