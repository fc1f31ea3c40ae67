#include <sys/stat.h>

#include "platform/volume.h"

namespace fs = std::filesystem;

namespace zelvan::platform {

namespace {

bool DeviceOf(const fs::path& path, dev_t& device) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return false;
  device = status.st_dev;
  return true;
}

}  // namespace

fs::path VolumeRootOf(const fs::path& path) {
  std::error_code error;
  fs::path current = fs::weakly_canonical(fs::absolute(path, error), error);
  if (error) current = fs::absolute(path, error).lexically_normal();
  dev_t device = 0;
  while (!DeviceOf(current, device)) {
    if (!current.has_relative_path()) return current;
    current = current.parent_path();
  }
  // Climb while the folder above lies on the same device: the last one before the device
  // changes (or "/") is where this file system is mounted.
  while (current.has_relative_path()) {
    const fs::path parent = current.parent_path();
    dev_t parentDevice = 0;
    if (!DeviceOf(parent, parentDevice) || parentDevice != device) break;
    current = parent;
  }
  return current;
}

}  // namespace zelvan::platform
