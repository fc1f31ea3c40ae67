#include "qt/busy_window.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "qt/qt_dialog.h"
#include "resources/dialog_templates.h"

namespace zelvan::qt {

BusyWindow::BusyWindow(QWidget* owner, std::string item, std::chrono::milliseconds delay)
    : owner_(owner),
      controller_(resources::BusyDialogParts(), std::move(item), delay,
                  ui::BusyController::Clock::now()) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  waitCursor_ = true;
  // The exchange that follows blocks the event loop; let the cursor reach the screen first,
  // without taking any of the user's input.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyWindow::~BusyWindow() {
  if (window_) window_->hide();
  window_.reset();
  if (waitCursor_) QGuiApplication::restoreOverrideCursor();
}

bool BusyWindow::Poll(const ui::BusyProgress& progress) {
  const auto now = ui::BusyController::Clock::now();
  if (!window_ && controller_.WindowDue(now)) ShowWindow();
  if (window_) {
    controller_.ShowBytes(*window_, progress, now);
    // The window is modal, so the user's input reaches only it; the windows below still
    // repaint.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  } else {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  return !controller_.Cancelled();
}

void BusyWindow::ShowWindow() {
  window_ = std::make_unique<QtDialog>(resources::BusyDialogTemplate(), controller_, owner_.data());
  window_->setWindowModality(Qt::ApplicationModal);
  window_->Initialise();
  // A wait cursor over a button says it cannot be pressed; this one can.
  if (waitCursor_) {
    QGuiApplication::restoreOverrideCursor();
    waitCursor_ = false;
  }
  window_->show();
}

}  // namespace zelvan::qt
