/*
 * Turns a transfer's progress into the progress window's bytes line and drives that window through
 * BusyController. GroupedDigits formats the counts and FillPlaceholders fits them into the
 * resource texts. OnInit writes the file name. ShowBytes rewrites the bytes line, but no more
 * often than kBytesRefresh. OnCommand records a Cancel click so that Cancelled reports it on the
 * exchange's next poll.
 */
#include "ui/busy_controller.h"

#include <utility>

#include "ui/message_text.h"

namespace zelvan::ui {

std::string GroupedDigits(std::uint64_t count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits after it. For "1234567",
    // size 7, commas go before index 1 and index 4, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string BusyBytesText(const BusyWindowParts& parts, const BusyProgress& progress) {
  // The awaiting text takes precedence over any count.
  if (progress.awaitingAnswer) return std::string(parts.awaitingText);
  if (progress.total) {
    const std::string args[] = {GroupedDigits(progress.bytes), GroupedDigits(*progress.total)};
    return FillPlaceholders(parts.bytesOfTotalText, args);
  }
  // Zero bytes with no known total gives an empty line, not "0".
  if (progress.bytes == 0) return {};
  const std::string args[] = {GroupedDigits(progress.bytes)};
  return FillPlaceholders(parts.bytesText, args);
}

BusyController::BusyController(BusyWindowParts parts, std::string item,
                               std::chrono::milliseconds delay, Clock::time_point started)
    : parts_(parts), item_(std::move(item)), delay_(delay), started_(started) {}

void BusyController::ShowBytes(Dialog& window, const BusyProgress& progress,
                               Clock::time_point now) {
  // The first call always passes because lastBytes_ starts empty. The time is stamped even when
  // the line turns out unchanged.
  if (lastBytes_ && now - *lastBytes_ < kBytesRefresh) return;
  lastBytes_ = now;
  const std::string text = BusyBytesText(parts_, progress);
  // Writing only a changed line avoids repainting an identical label.
  if (window.Text(parts_.bytesLabel) != text) window.SetText(parts_.bytesLabel, text);
}

void BusyController::OnInit(Dialog& dialog) { dialog.SetText(parts_.itemLabel, item_); }

void BusyController::OnCommand(Dialog& dialog, int id, Notification notification) {
  // Unlike the default handler, this does not end the dialog. The window stays up until the
  // exchange ends.
  if (notification != Notification::Clicked || id != kIdCancel) return;
  cancelled_ = true;
  // With Cancel disabled, CloseBoxAccepted also refuses the close box and Escape, so a second stop
  // request cannot arrive.
  dialog.Enable(kIdCancel, false);
}

}  // namespace zelvan::ui
