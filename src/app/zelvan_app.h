#pragma once

#include <filesystem>
#include <memory>

#include "document/app_services.h"
#include "document/editor_document.h"

namespace zelvan {

class CZelvanDlg;

// The application object: runs the main window modally; the program ends when it closes.
class CZelvanApp {
 public:
  CZelvanApp(AppServices services, std::filesystem::path configPath);
  ~CZelvanApp();
  CZelvanApp(const CZelvanApp&) = delete;
  CZelvanApp& operator=(const CZelvanApp&) = delete;

  int Run();

  // Lets work the editor runs on other threads end, and handles what came of it.
  void FinishBackgroundWork();

  // The document while the main window holds one; nullptr before and after.
  const EditorDocument* Document() const;

 private:
  AppServices services_;
  std::filesystem::path configPath_;
  std::unique_ptr<CZelvanDlg> mainWindow_;
};

}  // namespace zelvan
