#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/dialog_controller.h"
#include "ui/host.h"

namespace zelvan::ui {

// The progress window's parts as the resources lay them out.
struct BusyWindowParts {
  int itemLabel = 0;                  // names the file
  int bytesLabel = 0;                 // counts the bytes
  std::string_view bytesText;         // %1: bytes so far
  std::string_view bytesOfTotalText;  // %1: bytes so far, %2: of all
  std::string_view awaitingText;      // every byte is sent, the answer has yet to come
};

// A count with its digits grouped by threes, as a Japanese desktop writes it: "1,234".
std::string GroupedDigits(std::uint64_t count);

// The bytes line: "1,234 バイト" or "1,234 / 5,678 バイト"; empty before the first byte of an
// exchange whose size is not known; the awaiting text once all is sent and no answer came.
std::string BusyBytesText(const BusyWindowParts& parts, const BusyProgress& progress);

// What the progress window of one card exchange does, whatever draws it. It is due once the
// exchange has run past its delay (most end in a blink, under a wait cursor alone); it names
// the file, counts the bytes at most every kBytesRefresh so a fast transfer does not spend
// its time repainting, and takes キャンセル (or the close box, or Escape) as the user's wish to
// stop. It never ends itself: nothing else may be clicked while a transfer is still on the
// call stack, so it stays up, and modal, until the exchange has ended.
class BusyController final : public DialogController {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kDefaultDelay{500};
  static constexpr std::chrono::milliseconds kBytesRefresh{100};

  BusyController(BusyWindowParts parts, std::string item, std::chrono::milliseconds delay,
                 Clock::time_point started);

  bool WindowDue(Clock::time_point now) const { return now - started_ >= delay_; }
  // Writes the bytes line into the shown window, unless it did so less than kBytesRefresh
  // ago or the line is unchanged.
  void ShowBytes(Dialog& window, const BusyProgress& progress, Clock::time_point now);
  // True once the user has asked to stop; the exchange's next poll then says so.
  bool Cancelled() const { return cancelled_; }

  void OnInit(Dialog& dialog) override;
  void OnCommand(Dialog& dialog, int id, Notification notification) override;

 private:
  BusyWindowParts parts_;
  std::string item_;
  std::chrono::milliseconds delay_;
  Clock::time_point started_;
  std::optional<Clock::time_point> lastBytes_;
  bool cancelled_ = false;
};

// The scope of an exchange shown by a front end's busy window: it keeps the window while the
// exchange lasts, and each poll goes to it.
template <typename Window>
BusyScope BusyScopeOver(std::shared_ptr<Window> window) {
  return BusyScope([window]() mutable { window.reset(); },
                   [window](const BusyProgress& progress) { return window->Poll(progress); });
}

}  // namespace zelvan::ui
