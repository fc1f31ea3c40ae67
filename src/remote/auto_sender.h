#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "formats/servolog/servo_log_record.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "remote/servo_send.h"
#include "ui/host.h"

namespace zelvan {

// One send as the UI thread prepared it: the record button 10 would write now, and its road.
struct PreparedSend {
  ServoLogRecord record{};
  ServoSendRoad road;
  bool carriesColour = false;  // the record names the next eye colour
};

// Sends the servo values by itself while the user edits them: paces the sends, runs each on a
// worker so the window never blocks, and keeps every exchange with the robot's files apart from
// the others. UI thread only, but for the worker it starts.
//
// A change is due until it is sent. A send starts when one is due, none is under way, the last
// one started at least kPace ago, and the main window is idle (no handler, modal window or
// blocking exchange on the stack: see Hold). What to send is asked of prepare at that moment, so
// a burst of changes goes out as one record with the newest values.
class AutoSender {
 public:
  static constexpr std::chrono::milliseconds kPace{300};
  static constexpr std::chrono::milliseconds kTypingPause{800};

  struct Hooks {
    // The send due now; nothing when the boxes hold no valid record (then nothing is sent).
    std::function<std::optional<PreparedSend>()> prepare;
    // Each send's end, on the UI thread. report is false when the user's own step (switching
    // off, closing) waited for it: its message would only be in the way.
    std::function<void(const PreparedSend&, const ServoSendResult&, bool report)> finished;
  };

  AutoSender(ui::Host& host, platform::HttpClient& http, const platform::Clock& clock, Hooks hooks);
  // Waits for a send under way; its result goes nowhere.
  ~AutoSender();
  AutoSender(const AutoSender&) = delete;
  AutoSender& operator=(const AutoSender&) = delete;

  // The values changed; they go out as soon as the pace allows.
  void Changed();
  // The user typed in box: the text counts once the user is done with it (Finished) or has
  // paused for kTypingPause, so a number half typed never goes out.
  void Typed(int box);
  // The user is done with box (Enter, or the focus left it).
  void Finished(int box);
  // The program wrote into box: what was being typed there is replaced, and the write counts.
  void Written(int box);
  // Forgets a change that is due and one being typed.
  void Drop();

  // While one lives, the main window is not idle: no send starts, and a send's end is handled
  // once the last one goes. Nest freely.
  class Hold {
   public:
    explicit Hold(AutoSender& sender) : sender_(&sender) { ++sender.holds_; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() { sender_->Release(); }

   private:
    AutoSender* sender_;
  };
  [[nodiscard]] Hold HoldWhileBusy() { return Hold(*this); }

  enum class Waiting { Shown, Quiet };
  // Drops what is due and waits for a send under way: a progress window after half a second,
  // whose キャンセル stops the send; the wait lasts until the worker has returned (the card's
  // time-outs bound it). Shown hands the send's result to finished to report; Quiet tells it
  // not to.
  void WaitForSendUnderWay(Waiting waiting);
  // The same without a window: the script driver's way of letting the worker finish.
  void FinishSendUnderWay();
  // Waits quietly and sends nothing more, ever: the document is about to go.
  void Stop();

  bool SendUnderWay() const { return work_ != nullptr; }

 private:
  struct Work {
    std::uint64_t number = 0;
    PreparedSend send;
    std::atomic<bool> cancel{false};
    std::future<ServoSendResult> result;
    std::thread thread;
  };

  void Release();
  void Kick();
  void Start(PreparedSend send);
  void OnWorkerDone(std::uint64_t number);
  void Complete(bool report);

  ui::Host& host_;
  platform::HttpClient& http_;
  const platform::Clock& clock_;
  Hooks hooks_;
  int holds_ = 0;
  bool due_ = false;
  bool stopped_ = false;
  bool waiting_ = false;          // inside WaitForSendUnderWay
  bool endWaitsForIdle_ = false;  // the worker ended while the window was busy
  bool paceOpen_ = true;
  ui::Timer pace_;
  int typingBox_ = 0;
  ui::Timer typing_;
  std::unique_ptr<Work> work_;
  std::uint64_t lastWork_ = 0;
  // Lets a worker's wake-up that arrives after this object is gone do nothing.
  std::shared_ptr<AutoSender*> self_ = std::make_shared<AutoSender*>(this);
};

}  // namespace zelvan
