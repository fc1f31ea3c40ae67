#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "ui/host.h"

namespace zelvan::ui {

// What the desktop knows about where the user's files may be.
struct StartFolderHints {
  std::optional<std::filesystem::path> lastUsed;  // this kind of file, earlier in this run
  std::filesystem::path storedSettingsFile;       // the STARTUP.XML path kept in the INI
  std::vector<std::filesystem::path> removableMedia;
  std::filesystem::path home;
};

// The folder a file dialog opens in when the request names none that exists: the folder
// this kind of file was last taken from in this run, else the stored settings file's folder,
// else a removable media folder that holds something, else home. Never the working folder,
// which for a program started from the desktop is the program's own.
std::filesystem::path ChooseStartFolder(const StartFolderHints& hints);

// Whether the request names a folder of its own (its initial folder, or a folder in its
// initial name) that exists; those stand as the behaviour set them. The request's texts are
// UTF-8.
bool NamesExistingFolder(const FileRequest& request);

}  // namespace zelvan::ui
