#pragma once

#include <filesystem>
#include <vector>

namespace zelvan::platform {

// The user's home folder; empty when it cannot be found.
std::filesystem::path HomeFolder();

// The folders where the desktop mounts the user's removable media (a card in a reader, a
// robot connected over USB), most usual first; on Windows the roots of the removable drives.
// They may not exist.
std::vector<std::filesystem::path> RemovableMediaFolders();

}  // namespace zelvan::platform
