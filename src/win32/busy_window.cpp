#include "win32/busy_window.h"

#include "resources/dialog_templates.h"
#include "win32/win32_dialog.h"

namespace zelvan::win32 {

namespace {

// Enough to repaint what a blocked moment left unpainted, bounded so a window that never
// validates cannot hold the exchange.
constexpr int kMessagesPerPoll = 200;

int waitCursorDepth = 0;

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

BusyWindow::BusyWindow(HWND owner, std::string item, std::chrono::milliseconds delay)
    : owner_(owner),
      controller_(resources::BusyDialogParts(), std::move(item), delay,
                  ui::BusyController::Clock::now()) {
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
  const auto now = ui::BusyController::Clock::now();
  if (!window_ && controller_.WindowDue(now)) ShowWindow();
  if (window_) {
    controller_.ShowBytes(*window_, progress, now);
    // The window is modal, so the user's input reaches only it; the windows below still
    // repaint.
    PumpAll(window_->Window());
  } else {
    PumpPaintOnly();
  }
  return !controller_.Cancelled();
}

void BusyWindow::ShowWindow() {
  window_ = std::make_unique<Win32Dialog>(resources::BusyDialogTemplate(), controller_);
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

}  // namespace zelvan::win32
