#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <string>

#include "ui/dialog_controller.h"
#include "ui/host.h"

class QWidget;

namespace zelvan::qt {

class QtDialog;

// What a user sees of one card exchange. At first only a wait cursor: most exchanges end in
// a blink. One that goes on past a short delay gets a small window, modal over the topmost
// shown window (or on its own before the main window shows), naming the file, counting the
// bytes and offering キャンセル. The exchange polls it; while it polls, the window system's
// events are handled, so the windows stay painted, and a click on キャンセル (or the close
// box, or Escape) makes the next poll say stop.
class BusyWindow final : public ui::DialogController {
 public:
  static constexpr std::chrono::milliseconds kDefaultDelay{500};

  BusyWindow(QWidget* owner, std::string item, std::chrono::milliseconds delay = kDefaultDelay);
  ~BusyWindow() override;
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;

  // True while the exchange should go on.
  bool Poll(const ui::BusyProgress& progress);

  // The window once it is shown, else nullptr.
  QtDialog* Window() const { return window_.get(); }

  void OnInit(ui::Dialog& dialog) override;
  void OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) override;

 private:
  void ShowWindow();
  void ShowBytes(const ui::BusyProgress& progress);

  QPointer<QWidget> owner_;
  std::string item_;
  std::chrono::milliseconds delay_;
  QElapsedTimer started_;
  QElapsedTimer lastBytes_;
  std::unique_ptr<QtDialog> window_;
  bool waitCursor_ = false;
  bool cancelled_ = false;
};

}  // namespace zelvan::qt
