/*
 * Run makes the main window, runs it modally through the host and destroys it after; the other
 * calls reach the window only meanwhile.
 */
#include "app/zelvan_app.h"

#include "mainwindow/zelvan_dlg.h"
#include "resources/dialog_templates.h"

namespace zelvan {

CZelvanApp::CZelvanApp(AppServices services, std::filesystem::path configPath)
    : services_(services), configPath_(std::move(configPath)) {}

CZelvanApp::~CZelvanApp() = default;

int CZelvanApp::Run() {
  mainWindow_ = std::make_unique<CZelvanDlg>(services_, configPath_);
  services_.host.RunModal(resources::MainWindowTemplate(), *mainWindow_);
  // Dropping the window here makes Document() return nullptr once it has closed.
  mainWindow_.reset();
  return 0;
}

void CZelvanApp::FinishBackgroundWork() {
  if (mainWindow_) mainWindow_->FinishAutoSend();
}

const EditorDocument* CZelvanApp::Document() const {
  return mainWindow_ ? mainWindow_->Document() : nullptr;
}

}  // namespace zelvan
