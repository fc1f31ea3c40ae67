#include "ui/start_folder.h"

namespace fs = std::filesystem;

namespace zelvan::ui {

namespace {

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

// A path from UTF-8 text: the standard library would read a narrow string in the system's
// code page on Windows.
fs::path FromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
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

bool NamesExistingFolder(const FileRequest& request) {
  if (IsFolder(FromUtf8(request.initialFolder))) return true;
  const fs::path name = FromUtf8(request.initialName);
  return name.is_absolute() && IsFolder(name.parent_path());
}

}  // namespace zelvan::ui
