/*
 * Picks the folder a file dialog opens in, trying in order the last used folder, the stored
 * settings file's folder, the first removable medium with any entry, and finally home. It also
 * tells whether a request itself names an existing folder.
 */
#include "qt/start_folder.h"

namespace fs = std::filesystem;

namespace zelvan::qt {

namespace {

bool IsFolder(const fs::path& path) {
  // The error_code overload makes an unreadable path count as no folder instead of throwing.
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

bool HoldsSomething(const fs::path& folder) {
  std::error_code error;
  return IsFolder(folder) && fs::directory_iterator(folder, error) != fs::directory_iterator();
}

}  // namespace

fs::path ChooseStartFolder(const StartFolderHints& hints) {
  if (hints.lastUsed && IsFolder(*hints.lastUsed)) return *hints.lastUsed;
  if (const fs::path stored = hints.storedSettingsFile.parent_path(); IsFolder(stored)) {
    return stored;
  }
  for (const fs::path& media : hints.removableMedia) {
    if (HoldsSomething(media)) return media;
  }
  return hints.home;
}

bool NamesExistingFolder(const ui::FileRequest& request) {
  if (IsFolder(fs::path(request.initialFolder))) return true;
  const fs::path name(request.initialName);
  return name.is_absolute() && IsFolder(name.parent_path());
}

}  // namespace zelvan::qt
