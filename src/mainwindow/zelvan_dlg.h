#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "document/app_services.h"
#include "document/editor_context.h"
#include "document/editor_document.h"
#include "remote/auto_sender.h"
#include "ui/dialog_controller.h"

namespace zelvan {

// The main editor window. It owns the document for the whole run.
class CZelvanDlg final : public ui::DialogController {
 public:
  CZelvanDlg(AppServices services, const std::filesystem::path& configPath);
  ~CZelvanDlg() override;

  void OnInit(ui::Dialog& dialog) override;
  void OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) override;

  const EditorDocument* Document() const { return document_.get(); }
  // Lets an automatic send under way end and handles its result: a script's way of letting
  // the card answer before it goes on.
  void FinishAutoSend();

 private:
  EditorContext Context(ui::Dialog& dialog) { return {*document_, dialog, services_}; }
  void ReadAtStartup(ui::Dialog& dialog);
  void OnClicked(ui::Dialog& dialog, int id);
  void Close(ui::Dialog& dialog);
  void DestroyDocument();
  void ShowAbout();
  void ShowCardAddress();
  void ShowHistory(ui::Dialog& dialog);
  void SetUseFlashAir(ui::Dialog& dialog);
  AutoSender::Hooks AutoSendHooks();
  std::optional<PreparedSend> PrepareAutoSend();
  void OnAutoSendFinished(const PreparedSend& send, const ServoSendResult& result, bool report);
  void OnValueBoxEdit(ui::Dialog& dialog, int id, ui::Notification notification);
  void RefreshAutoSend(ui::Dialog& dialog);

  AppServices services_;
  std::unique_ptr<EditorDocument> document_;
  ui::Dialog* window_ = nullptr;  // the open window, for what timers and workers start
  // Declared last: it goes first, its worker joined while the document and services are there.
  std::unique_ptr<AutoSender> autoSend_;
};

}  // namespace zelvan
