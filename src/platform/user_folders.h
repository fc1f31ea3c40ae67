#pragma once

#include <filesystem>
#include <vector>

namespace zelvan::platform {

// The user's home folder; empty when it cannot be found.
std::filesystem::path HomeFolder();

// The folder that holds the user's settings of this program: $XDG_CONFIG_HOME/zelvan (only
// when absolute), else ~/.config/zelvan; on Windows %APPDATA%\Zelvan. Empty when the
// system names none. It may not exist yet.
std::filesystem::path UserConfigFolder();

// Whether folder is where an installed program lies (/usr/bin, the build's install prefix):
// a place a user cannot write and that belongs to the package manager, where settings never
// go. Never true on Windows, which has no such folder of its own.
bool IsInstalledProgramFolder(const std::filesystem::path& folder);

// The folders where the desktop mounts the user's removable media (a card in a reader, a
// robot connected over USB), most usual first; on Windows the roots of the removable drives.
// They may not exist.
std::vector<std::filesystem::path> RemovableMediaFolders();

}  // namespace zelvan::platform
