#pragma once

#include <filesystem>

namespace zelvan::platform {

// The root of the file system that holds path: its mount point here, its drive's root on
// Windows. The robot's card mounted as a folder has its own root, as it has a drive letter
// there. For a path that does not exist, the root of its nearest existing folder.
std::filesystem::path VolumeRootOf(const std::filesystem::path& path);

}  // namespace zelvan::platform
