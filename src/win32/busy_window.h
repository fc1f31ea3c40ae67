#pragma once

#include "win32/system.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/busy_controller.h"

namespace zelvan::win32 {

class Win32Dialog;

// Whether a card exchange wants the wait cursor over the program's windows now.
bool WaitCursorWanted();

// What a user sees of one card exchange on Win32: a wait cursor, and once the exchange runs
// past its delay the progress window (dialog 132, ui::BusyController), modal over the topmost
// shown window (or on its own before the main window shows). While the exchange polls, the
// window system's messages are handled, so the windows stay painted and a click on
// キャンセル gets through.
class BusyWindow final {
 public:
  static constexpr std::chrono::milliseconds kDefaultDelay = ui::BusyController::kDefaultDelay;

  BusyWindow(HWND owner, std::string item, std::chrono::milliseconds delay = kDefaultDelay);
  ~BusyWindow();
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;

  // True while the exchange should go on.
  bool Poll(const ui::BusyProgress& progress);

  // The window once it is shown, else nullptr.
  Win32Dialog* Window() const { return window_.get(); }

 private:
  void ShowWindow();
  void ReleaseWaitCursor();

  HWND owner_;
  ui::BusyController controller_;
  std::unique_ptr<Win32Dialog> window_;
  bool ownerDisabled_ = false;
  bool waitCursor_ = false;
};

}  // namespace zelvan::win32
