#pragma once

#include "win32/system.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/dialog_controller.h"
#include "ui/host.h"

namespace zelvan::win32 {

class Win32Dialog;

// Whether a card exchange wants the wait cursor over the program's windows now.
bool WaitCursorWanted();

// The bytes line of the progress window: "1,234 バイト" or "1,234 / 5,678 バイト" (digits
// grouped by threes, as a Japanese desktop writes them); empty before the first byte.
std::string BusyBytesText(const ui::BusyProgress& progress);

// What a user sees of one card exchange. At first only a wait cursor: most exchanges end in
// a blink. One that goes on past a short delay gets the progress window (dialog 132), modal
// over the topmost shown window (or on its own before the main window shows), naming the
// file, counting the bytes and offering キャンセル. The exchange polls it; while it polls, the
// window system's messages are handled, so the windows stay painted, and a click on
// キャンセル (or the close box, or Escape) makes the next poll say stop.
class BusyWindow final : public ui::DialogController {
 public:
  static constexpr std::chrono::milliseconds kDefaultDelay{500};

  BusyWindow(HWND owner, std::string item, std::chrono::milliseconds delay = kDefaultDelay);
  ~BusyWindow() override;
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;

  // True while the exchange should go on.
  bool Poll(const ui::BusyProgress& progress);

  // The window once it is shown, else nullptr.
  Win32Dialog* Window() const { return window_.get(); }

  void OnInit(ui::Dialog& dialog) override;
  void OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) override;

 private:
  using Clock = std::chrono::steady_clock;

  void ShowWindow();
  void ShowBytes(const ui::BusyProgress& progress);
  void ReleaseWaitCursor();

  HWND owner_;
  std::string item_;
  std::chrono::milliseconds delay_;
  Clock::time_point started_;
  Clock::time_point lastBytes_{};
  std::unique_ptr<Win32Dialog> window_;
  bool ownerDisabled_ = false;
  bool waitCursor_ = false;
  bool cancelled_ = false;
};

}  // namespace zelvan::win32
