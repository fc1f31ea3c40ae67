#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "ui/dialog_controller.h"
#include "ui/dialog_template.h"
#include "ui/rgb.h"
#include "ui/timer.h"

namespace zelvan::ui {

enum class MessageStyle {
  Report,           // OK, exclamation icon: reports and errors
  Question,         // Yes and No, question icon
  SaveQuestion,     // Yes, No and Cancel, question icon: the close question
  ConfirmQuestion,  // OK and Cancel, question icon
  Warning,          // OK, warning icon
};

enum class Answer { Ok, Cancel, Yes, No };

enum class MessageIcon { Exclamation, Question, Warning, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

struct MessageLook {
  MessageIcon icon;
  MessageButtons buttons;
};

constexpr MessageLook LookOf(MessageStyle style) {
  switch (style) {
    case MessageStyle::Report:
      return {MessageIcon::Exclamation, MessageButtons::Ok};
    case MessageStyle::Question:
      return {MessageIcon::Question, MessageButtons::YesNo};
    case MessageStyle::SaveQuestion:
      return {MessageIcon::Question, MessageButtons::YesNoCancel};
    case MessageStyle::ConfirmQuestion:
      return {MessageIcon::Question, MessageButtons::OkCancel};
    case MessageStyle::Warning:
      return {MessageIcon::Warning, MessageButtons::Ok};
  }
  return {MessageIcon::Exclamation, MessageButtons::Ok};
}

// A file-open request. The filter has its classic form, "label|pattern|label|pattern||".
struct FileRequest {
  std::string filter;
  std::string defaultExtension;
  std::string initialName;
  std::string initialFolder;
  // The user may name a file that does not exist yet (one the editor is about to write);
  // otherwise the dialog takes only existing files.
  bool mayNameNewFile = false;
};

// How far a blocking exchange has come: bytes moved so far, and how many in all when known.
struct BusyProgress {
  std::uint64_t bytes = 0;
  std::optional<std::uint64_t> total;
  // Everything is sent, and the other side has yet to answer: a count that stands still then
  // would look like a transfer that hangs.
  bool awaitingAnswer = false;
};

// Marks a blocking exchange (a card transfer) for as long as it lives. The exchange calls
// Poll again and again while it waits, which lets the window system keep the user informed;
// Poll returns false once the user has asked to stop, and the exchange then ends as failed.
class BusyScope {
 public:
  using Poller = std::function<bool(const BusyProgress&)>;

  BusyScope() = default;
  explicit BusyScope(std::function<void()> release, Poller poll = {})
      : release_(std::move(release)), poll_(std::move(poll)) {}
  BusyScope(BusyScope&& other) noexcept
      : release_(std::exchange(other.release_, nullptr)),
        poll_(std::exchange(other.poll_, nullptr)) {}
  BusyScope& operator=(BusyScope&& other) noexcept {
    if (this != &other) {
      Release();
      release_ = std::exchange(other.release_, nullptr);
      poll_ = std::exchange(other.poll_, nullptr);
    }
    return *this;
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  ~BusyScope() { Release(); }

  // True while the exchange should go on.
  bool Poll(const BusyProgress& progress) { return !poll_ || poll_(progress); }

 private:
  void Release() {
    poll_ = nullptr;
    if (release_) std::exchange(release_, nullptr)();
  }
  std::function<void()> release_;
  Poller poll_;
};

// The common services of the window system.
class Host {
 public:
  virtual ~Host() = default;

  // Shows string-table message stringId; %1 is replaced by args[0].
  virtual Answer Message(int stringId, MessageStyle style,
                         std::span<const std::string> args = {}) = 0;
  // Returns the chosen file's full path (UTF-8), or nothing when cancelled.
  virtual std::optional<std::string> OpenFile(const FileRequest& request) = 0;
  virtual std::optional<Rgb> PickColour(Rgb preset) = 0;
  // Runs a dialog modally over the topmost open one; returns the value given to End.
  virtual int RunModal(const DialogTemplate& dialog, DialogController& controller) = 0;
  // A card exchange of the file named item (UTF-8, as the user knows it) begins; it lasts as
  // long as the scope. A front end that lets the user stop it says so through Poll.
  virtual BusyScope Busy(std::string_view item) = 0;

  // Runs task once on the UI thread, from the event loop, at least delay from now, unless the
  // handle is cancelled or destroyed first. Never inside this call. UI thread only; a task may
  // start another timer.
  virtual Timer StartTimer(std::chrono::milliseconds delay, std::function<void()> task) = 0;
  // Runs task on the UI thread, from the event loop, after every task posted before it; never
  // inside this call, even on the UI thread. Any thread may call it while the host lives (a
  // worker must end before its host does); tasks not yet run when the host goes are dropped
  // unrun.
  virtual void PostToUiThread(std::function<void()> task) = 0;
};

}  // namespace zelvan::ui
