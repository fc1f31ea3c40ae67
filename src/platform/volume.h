#pragma once

#include <filesystem>

namespace zelvan::platform {

// The mount point of the file system that holds path (the drive root on Windows). A path that
// no longer exists is taken at its nearest existing folder; empty when none can be found.
std::filesystem::path MountPointOf(const std::filesystem::path& path);

}  // namespace zelvan::platform
