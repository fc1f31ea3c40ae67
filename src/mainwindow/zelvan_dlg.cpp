#include "mainwindow/zelvan_dlg.h"

#include <algorithm>

#include "chara/chara_dialog.h"
#include "document/config.h"
#include "mainwindow/about_dlg.h"
#include "mainwindow/card_address_dlg.h"
#include "platform/files.h"
#include "program/toruque_dialog.h"
#include "remote/remote_connection.h"
#include "remote/servo_log_reset.h"
#include "resources/dialog_templates.h"
#include "resources/main_window_ids.h"
#include "resources/message_ids.h"
#include "servolog/servo_log_import.h"
#include "startup/servo_table.h"
#include "startup/start_program.h"
#include "startup/startup_settings.h"
#include "startup/value_rules.h"

namespace zelvan {

using namespace main_window_ids;

namespace {

bool IsValueBox(int id) {
  return id == kAttenuatorBox ||
         std::any_of(ServoTable.begin(), ServoTable.end(),
                     [id](const ServoRow& row) { return row.valueBox == id; });
}

}  // namespace

CZelvanDlg::CZelvanDlg(AppServices services, const std::filesystem::path& configPath)
    : services_(std::move(services)), document_(CreateDocument(configPath)) {}

CZelvanDlg::~CZelvanDlg() = default;

void CZelvanDlg::OnInit(ui::Dialog& dialog) {
  dialog.SetChecked(kOriginSetRadio, true);
  dialog.SetSpinRange(kAttenuatorSpin, 0, 7);
  if (document_->checkRange) dialog.SetChecked(kRangeLimitCheck, true);
  ApplySpinRanges(*document_, dialog);
  ReadAtStartup(dialog);
  document_->modified = false;
}

void CZelvanDlg::ReadAtStartup(ui::Dialog& dialog) {
  const EditorContext context = Context(dialog);
  if (document_->useFlashAir) {
    dialog.SetChecked(kFlashAirCheck, true);
    if (!ReadStartupSettings(context, StartupRead::AtOpening)) ClearStartupFields(context);
    return;
  }
  if (document_->startupPath.empty()) {
    ClearStartupFields(context);
    return;
  }
  // A stored path whose file is gone or unreadable is forgotten.
  if (!platform::FileExists(document_->startupPath) ||
      !ReadStartupSettings(context, StartupRead::AtOpening)) {
    document_->startupPath.clear();
    config::WriteText(document_->configPath, config::kStartupPath, "");
    ClearStartupFields(context);
  }
}

void CZelvanDlg::OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) {
  switch (notification) {
    case ui::Notification::MenuCommand:
      // Window-menu identifiers carry flags in their lowest four bits.
      switch (id & ~0xF) {
        case ui::kIdAboutCommand:
          ShowAbout();
          break;
        case kCardAddressCommand:
          ShowCardAddress();
          break;
        default:
          break;
      }
      break;
    case ui::Notification::TextChanged:
    case ui::Notification::TextTyped:
      // Whoever changes a value box (the user, a spin button, a read) makes the document
      // differ from the file.
      if (document_ && IsValueBox(id)) document_->modified = true;
      break;
    case ui::Notification::Clicked:
      OnClicked(dialog, id);
      break;
    case ui::Notification::SelectionChanged:
    case ui::Notification::EditFinished:
      break;
  }
}

void CZelvanDlg::OnClicked(ui::Dialog& dialog, int id) {
  const EditorContext context = Context(dialog);
  switch (id) {
    case ui::kIdCancel:
      Close(dialog);
      break;
    case kReadButton:
      if (!ReadStartupSettings(context, StartupRead::AskForFile)) ClearStartupFields(context);
      break;
    case kWriteButton:
      WriteStartupSettings(context);
      break;
    case kRestoreButton:
      RestoreStandardValues(context);
      break;
    case kServoLogButton:
      (void)ImportServoLog(context);
      break;
    case kRemoteSendButton:
      (void)OnRemoteSend(context);
      break;
    case kCaptureButton:
      (void)ImportCapture(context);
      break;
    case kProgramButton: {
      CToruqueDialog programOptions(*document_, services_);
      services_.host.RunModal(resources::ProgramDialogTemplate(), programOptions);
      break;
    }
    case kImportButton:
      // A failed import keeps what it filled in; the held file is still the good copy.
      (void)ReadStartupSettings(context, StartupRead::Import);
      break;
    case kCharaButton: {
      CCharaDialog chara(*document_, services_);
      services_.host.RunModal(resources::CharaDialogTemplate(), chara);
      break;
    }
    case kStartProgramButton:
      SelectStartupProgram(context);
      break;
    case kRangeLimitCheck:
      ToggleRangeLimit(context);
      break;
    case kOriginSetRadio:
    case kLowerSetRadio:
    case kUpperSetRadio:
      SwitchValueSet(context, id - kOriginSetRadio);
      break;
    case kRemoteCheck:
      OnRemoteConnect(context);
      break;
    case kFlashAirCheck:
      SetUseFlashAir(dialog);
      break;
    default:
      break;
  }
}

void CZelvanDlg::Close(ui::Dialog& dialog) {
  if (document_->modified) {
    switch (services_.host.Message(messages::kUnsavedValues, ui::MessageStyle::SaveQuestion)) {
      case ui::Answer::Cancel:
        return;
      case ui::Answer::Yes:
        // The user asked to keep the values: a failed write must not throw them away.
        if (!WriteStartupSettings(Context(dialog))) return;
        break;
      default:
        break;
    }
  }
  DestroyDocument();
  dialog.End(ui::kIdCancel);
}

void CZelvanDlg::DestroyDocument() {
  ResetServoLog(*document_, services_);
  FreeDocument(document_);
}

void CZelvanDlg::ShowCardAddress() {
  if (!document_) return;
  CCardAddressDlg window(services_, document_->configPath);
  services_.host.RunModal(resources::CardAddressDialogTemplate(), window);
}

void CZelvanDlg::ShowAbout() {
  CAboutDlg about;
  services_.host.RunModal(resources::AboutDialogTemplate(), about);
}

void CZelvanDlg::SetUseFlashAir(ui::Dialog& dialog) {
  document_->useFlashAir = dialog.IsChecked(kFlashAirCheck);
  config::WriteFlag(document_->configPath, config::kUseFlashAir, document_->useFlashAir);
}

}  // namespace zelvan
