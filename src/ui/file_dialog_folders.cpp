/*
 * Builds ChooseStartFolder's hints from the desktop's answer, this run's last folder for the
 * request's filter and the stored settings path, and records each chosen file's folder by filter.
 */
#include "ui/file_dialog_folders.h"

namespace zelvan::ui {

std::optional<std::filesystem::path> FileDialogFolders::StartFolder(
    const FileRequest& request, const std::function<StartFolderHints()>& desktop) const {
  // Returning here means the desktop callback is never called.
  if (NamesExistingFolder(request)) return std::nullopt;
  StartFolderHints hints = desktop();
  // A filter not seen this run leaves whatever lastUsed the desktop gave.
  if (const auto last = lastFolders_.find(request.filter); last != lastFolders_.end()) {
    hints.lastUsed = last->second;
  }
  if (storedSettingsPath_) hints.storedSettingsFile = storedSettingsPath_();
  return ChooseStartFolder(hints);
}

void FileDialogFolders::Remember(const FileRequest& request,
                                 const std::filesystem::path& chosenFile) {
  // Requests whose filter texts are equal share one remembered folder.
  lastFolders_[request.filter] = chosenFile.parent_path();
}

}  // namespace zelvan::ui
