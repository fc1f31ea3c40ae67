#pragma once

#include <QPointer>
#include <chrono>
#include <memory>
#include <string>

#include "ui/busy_controller.h"

class QWidget;

namespace zelvan::qt {

class QtDialog;

// What a user sees of one card exchange on Qt: a wait cursor, and once the exchange runs past
// its delay the progress window (ui::BusyController), modal over the topmost shown window (or
// on its own before the main window shows). While the exchange polls, the window system's
// events are handled, so the windows stay painted and a click on キャンセル gets through.
class BusyWindow final {
 public:
  static constexpr std::chrono::milliseconds kDefaultDelay = ui::BusyController::kDefaultDelay;

  BusyWindow(QWidget* owner, std::string item, std::chrono::milliseconds delay = kDefaultDelay);
  ~BusyWindow();
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;

  // True while the exchange should go on.
  bool Poll(const ui::BusyProgress& progress);

  // The window once it is shown, else nullptr.
  QtDialog* Window() const { return window_.get(); }

 private:
  void ShowWindow();

  QPointer<QWidget> owner_;
  ui::BusyController controller_;
  std::unique_ptr<QtDialog> window_;
  bool waitCursor_ = false;
};

}  // namespace zelvan::qt
