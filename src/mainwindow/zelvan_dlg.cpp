#include "mainwindow/zelvan_dlg.h"

#include <algorithm>

#include "chara/chara_dialog.h"
#include "document/config.h"
#include "history/history_dialog.h"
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

bool IsServoBox(int id) {
  return std::any_of(ServoTable.begin(), ServoTable.end(),
                     [id](const ServoRow& row) { return row.valueBox == id; });
}

bool IsValueBox(int id) { return id == kAttenuatorBox || IsServoBox(id); }

}  // namespace

CZelvanDlg::CZelvanDlg(AppServices services, const std::filesystem::path& configPath)
    : services_(std::move(services)),
      document_(CreateDocument(configPath)),
      autoSend_(std::make_unique<AutoSender>(services_.host, services_.http, services_.clock,
                                             AutoSendHooks())) {
  // Every exchange of the user's, in this window or one it opens, first lets an automatic
  // send end: an upload is two requests, and the card keeps its folder between them.
  services_.beforeExchange = [this] { autoSend_->WaitForSendUnderWay(AutoSender::Waiting::Shown); };
}

CZelvanDlg::~CZelvanDlg() = default;

AutoSender::Hooks CZelvanDlg::AutoSendHooks() {
  return {.prepare = [this] { return PrepareAutoSend(); },
          .finished = [this](const PreparedSend& send, const ServoSendResult& result,
                             bool report) { OnAutoSendFinished(send, result, report); }};
}

std::optional<PreparedSend> CZelvanDlg::PrepareAutoSend() {
  if (!window_ || !document_) return std::nullopt;
  const EditorContext context = Context(*window_);
  const std::optional<ServoCommand> command = CurrentServoCommand(context, BoxCheck::Quiet);
  if (!command) return std::nullopt;
  return PreparedSend{.record = EncodeServoCommand(*command),
                      .road = RemoteRoad(context),
                      .carriesColour = command->colour.has_value()};
}

void CZelvanDlg::OnAutoSendFinished(const PreparedSend& send, const ServoSendResult& result,
                                    bool report) {
  const bool sent = result.outcome == ServoSendOutcome::Sent;
  if (services_.autoSendWatch) services_.autoSendWatch(sent);
  if (!window_ || !document_) return;
  if (sent) {
    // As button 10's: the colour moves on only with a command the robot was given.
    if (send.carriesColour) ++document_->remoteColourCount;
    return;
  }
  window_->SetChecked(kAutoSendCheck, false);
  OnServoSendFailed(Context(*window_), result, report);
  RefreshAutoSend(*window_);
}

void CZelvanDlg::FinishAutoSend() { autoSend_->FinishSendUnderWay(); }

void CZelvanDlg::OnValueBoxEdit(ui::Dialog& dialog, int id, ui::Notification notification) {
  // Whoever changes a value box (the user, a spin button, a read) makes the document differ
  // from the file.
  if (notification != ui::Notification::EditFinished && document_ && IsValueBox(id)) {
    document_->modified = true;
  }
  // The attenuator is not in the command: its changes alone send nothing.
  if (!IsServoBox(id) || !dialog.IsChecked(kAutoSendCheck)) return;
  switch (notification) {
    case ui::Notification::TextTyped:
      autoSend_->Typed(id);
      break;
    case ui::Notification::TextChanged:
      autoSend_->Written(id);
      break;
    case ui::Notification::EditFinished:
      autoSend_->Finished(id);
      break;
    default:
      break;
  }
}

// Automatic sends follow the origin corrections of a live connection only; whatever ends
// either unticks the box, so a robot never starts moving from a choice made in another state.
void CZelvanDlg::RefreshAutoSend(ui::Dialog& dialog) {
  const bool usable = dialog.IsEnabled(kRemoteSendButton) && dialog.IsChecked(kOriginSetRadio);
  if (dialog.IsEnabled(kAutoSendCheck) != usable) dialog.Enable(kAutoSendCheck, usable);
  if (!usable) dialog.SetChecked(kAutoSendCheck, false);
  if (!dialog.IsChecked(kAutoSendCheck)) autoSend_->Drop();
}

void CZelvanDlg::OnInit(ui::Dialog& dialog) {
  window_ = &dialog;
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
  // No automatic send starts while a command runs: it may open windows or exchanges of its own.
  const AutoSender::Hold hold = autoSend_->HoldWhileBusy();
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
        case kHistoryCommand:
          ShowHistory(dialog);
          break;
        default:
          break;
      }
      break;
    case ui::Notification::TextChanged:
    case ui::Notification::TextTyped:
    case ui::Notification::EditFinished:
      OnValueBoxEdit(dialog, id, notification);
      break;
    case ui::Notification::Clicked:
      OnClicked(dialog, id);
      break;
    case ui::Notification::SelectionChanged:
      break;
  }
  if (document_) RefreshAutoSend(dialog);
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
      // The zero record that ends the connection must be the last file the robot gets.
      if (!dialog.IsChecked(kRemoteCheck)) {
        autoSend_->WaitForSendUnderWay(AutoSender::Waiting::Quiet);
      }
      OnRemoteConnect(context);
      break;
    case kFlashAirCheck:
      autoSend_->Drop();  // a send due now would take the other road
      SetUseFlashAir(dialog);
      break;
    default:
      break;
  }
}

void CZelvanDlg::Close(ui::Dialog& dialog) {
  // The closing write and the zero record come after the last automatic send.
  autoSend_->WaitForSendUnderWay(AutoSender::Waiting::Quiet);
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
  autoSend_->Stop();
  window_ = nullptr;
  ResetServoLog(*document_, services_);
  FreeDocument(document_);
}

void CZelvanDlg::ShowCardAddress() {
  if (!document_) return;
  CCardAddressDlg window(services_, document_->configPath);
  services_.host.RunModal(resources::CardAddressDialogTemplate(), window);
}

void CZelvanDlg::ShowHistory(ui::Dialog& dialog) {
  if (!document_) return;
  CHistoryDialog history(Context(dialog));
  services_.host.RunModal(resources::HistoryDialogTemplate(), history);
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
