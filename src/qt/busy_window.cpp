#include "qt/busy_window.h"
#include "qt/qt_text.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

#include "qt/qt_dialog.h"
#include "resources/busy_dialog_ids.h"
#include "resources/dialog_templates.h"
#include "resources/message_ids.h"
#include "resources/string_table.h"

namespace zelvan::qt {

namespace {

constexpr qint64 kBytesRefreshMs = 100;

std::string Grouped(std::uint64_t count) {
  return QLocale(QLocale::Japanese, QLocale::Japan)
      .toString(static_cast<qulonglong>(count))
      .toStdString();
}

}  // namespace

BusyWindow::BusyWindow(QWidget* owner, std::string item, std::chrono::milliseconds delay)
    : owner_(owner), item_(std::move(item)), delay_(delay) {
  started_.start();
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
  if (!window_ && started_.elapsed() >= delay_.count()) ShowWindow();
  if (window_) {
    ShowBytes(progress);
    // The window is modal, so the user's input reaches only it; the windows below still
    // repaint.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  } else {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  return !cancelled_;
}

void BusyWindow::ShowWindow() {
  window_ = std::make_unique<QtDialog>(resources::BusyDialogTemplate(), *this, owner_.data());
  window_->setWindowModality(Qt::ApplicationModal);
  window_->Initialise();
  // A wait cursor over a button says it cannot be pressed; this one can.
  if (waitCursor_) {
    QGuiApplication::restoreOverrideCursor();
    waitCursor_ = false;
  }
  window_->show();
}

void BusyWindow::ShowBytes(const ui::BusyProgress& progress) {
  if (lastBytes_.isValid() && lastBytes_.elapsed() < kBytesRefreshMs) return;
  lastBytes_.start();
  std::string text;
  if (progress.total) {
    const std::string args[] = {Grouped(progress.bytes), Grouped(*progress.total)};
    text = resources::FormatMessage(messages::kBusyBytesOfTotal, args);
  } else if (progress.bytes > 0) {
    const std::string args[] = {Grouped(progress.bytes)};
    text = resources::FormatMessage(messages::kBusyBytes, args);
  }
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

}  // namespace zelvan::qt
