#include "win32/busy_window.h"

#include "resources/busy_dialog_ids.h"
#include "resources/dialog_templates.h"
#include "resources/message_ids.h"
#include "resources/string_table.h"
#include "win32/win32_dialog.h"

namespace zelvan::win32 {

namespace {

constexpr std::chrono::milliseconds kBytesRefresh{100};
// Enough to repaint what a blocked moment left unpainted, bounded so a window that never
// validates cannot hold the exchange.
constexpr int kMessagesPerPoll = 200;

int waitCursorDepth = 0;

std::string Grouped(std::uint64_t count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

void ShowCursorNow() {
  // A cursor set here stays until the next mouse move asks the window under it.
  SetCursor(LoadCursorW(nullptr, WaitCursorWanted() ? IDC_WAIT : IDC_ARROW));
}

// Paints and sent messages only: the user's clicks and keys wait in the queue until the
// exchange has ended, as they would for any blocking moment.
void PumpPaintOnly() {
  MSG message;
  for (int i = 0; i < kMessagesPerPoll && PeekMessageW(&message, nullptr, 0, 0,
                                                       PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE);
       ++i) {
    DispatchMessageW(&message);
  }
}

void PumpAll(HWND dialog) {
  MSG message;
  for (int i = 0; i < kMessagesPerPoll && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (message.message == WM_QUIT) {
      // Left for the loop that owns the run.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (dialog && IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

bool WaitCursorWanted() { return waitCursorDepth > 0; }

std::string BusyBytesText(const ui::BusyProgress& progress) {
  if (progress.total) {
    const std::string args[] = {Grouped(progress.bytes), Grouped(*progress.total)};
    return resources::FormatMessage(messages::kBusyBytesOfTotal, args);
  }
  if (progress.bytes == 0) return {};
  const std::string args[] = {Grouped(progress.bytes)};
  return resources::FormatMessage(messages::kBusyBytes, args);
}

BusyWindow::BusyWindow(HWND owner, std::string item, std::chrono::milliseconds delay)
    : owner_(owner), item_(std::move(item)), delay_(delay), started_(Clock::now()) {
  ++waitCursorDepth;
  waitCursor_ = true;
  ShowCursorNow();
  // The exchange that follows blocks the message loop; let the windows finish painting first.
  PumpPaintOnly();
}

BusyWindow::~BusyWindow() {
  if (window_) {
    // The owner takes the activation back before the window goes, so it does not pass to
    // another program.
    if (ownerDisabled_) EnableWindow(owner_, TRUE);
    window_.reset();
  }
  ReleaseWaitCursor();
}

void BusyWindow::ReleaseWaitCursor() {
  if (!waitCursor_) return;
  waitCursor_ = false;
  --waitCursorDepth;
  ShowCursorNow();
}

bool BusyWindow::Poll(const ui::BusyProgress& progress) {
  if (!window_ && Clock::now() - started_ >= delay_) ShowWindow();
  if (window_) {
    ShowBytes(progress);
    // The window is modal, so the user's input reaches only it; the windows below still
    // repaint.
    PumpAll(window_->Window());
  } else {
    PumpPaintOnly();
  }
  return !cancelled_;
}

void BusyWindow::ShowWindow() {
  window_ = std::make_unique<Win32Dialog>(resources::BusyDialogTemplate(), *this);
  HWND window = window_->Create(owner_);
  if (!window) return;
  // Modal while it stands: the window below (the only one not yet disabled by a modal dialog
  // over it) takes no input.
  if (owner_ && IsWindowEnabled(owner_)) {
    EnableWindow(owner_, FALSE);
    ownerDisabled_ = true;
  }
  // A wait cursor over a button says it cannot be pressed; this one can.
  ReleaseWaitCursor();
  ::ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
}

void BusyWindow::ShowBytes(const ui::BusyProgress& progress) {
  const auto now = Clock::now();
  if (lastBytes_ != Clock::time_point{} && now - lastBytes_ < kBytesRefresh) return;
  lastBytes_ = now;
  const std::string text = BusyBytesText(progress);
  if (window_->Text(busy_dialog_ids::kBytesLabel) != text) {
    window_->SetText(busy_dialog_ids::kBytesLabel, text);
  }
}

void BusyWindow::OnInit(ui::Dialog& dialog) { dialog.SetText(busy_dialog_ids::kItemLabel, item_); }

void BusyWindow::OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) {
  if (notification != ui::Notification::Clicked || id != ui::kIdCancel) return;
  // The window stays up, and modal, until the exchange has ended: nothing else may be
  // clicked while a transfer is still on the call stack.
  cancelled_ = true;
  dialog.Enable(ui::kIdCancel, false);
}

}  // namespace zelvan::win32
