#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "ui/host.h"
#include "ui/start_folder.h"

namespace zelvan::ui {

// Where a front end's file dialogs open when a request names no folder of its own. It keeps
// what one run learns: the folder each kind of file (by the request's filter) was last taken
// from, and where the configuration says the settings file was last read from.
class FileDialogFolders {
 public:
  void SetStoredSettingsPath(std::function<std::filesystem::path()> path) {
    storedSettingsPath_ = std::move(path);
  }

  // The folder to open the dialog for request in (see ChooseStartFolder); nothing when the
  // request names an existing folder of its own, which then stands. desktop gives the
  // removable media and home folders, and is asked only when they are needed.
  std::optional<std::filesystem::path> StartFolder(
      const FileRequest& request, const std::function<StartFolderHints()>& desktop) const;

  // The user took chosenFile (a full path) from the dialog for request.
  void Remember(const FileRequest& request, const std::filesystem::path& chosenFile);

 private:
  std::function<std::filesystem::path()> storedSettingsPath_;
  std::map<std::string, std::filesystem::path> lastFolders_;  // by the request's filter
};

}  // namespace zelvan::ui
