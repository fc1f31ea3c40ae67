/*
 * Sends the servo record in the background after edits. Changed marks a send as due, and Kick
 * starts one on a worker thread only when none runs, no hold is taken, the sender is not stopped
 * and the pace timer has reopened. Typing defers Changed until a pause or until the box finishes.
 * The worker posts its number back to the UI thread, where Complete joins it and passes the result
 * to hooks_.finished under a hold. The wait methods block until the worker ends, one of them
 * behind a busy window that lets the user cancel.
 */
#include "remote/auto_sender.h"

#include <new>
#include <utility>

#include "formats/remote/remote_records.h"
#include "servolog/addon_files.h"

namespace zelvan {

namespace {

// How often a wait for the worker looks at it, and lets the progress window paint.
constexpr std::chrono::milliseconds kWaitStep{20};

std::string ShownItem() { return std::string(kAddonFolder) + "/" + std::string(kServoCommandName); }

}  // namespace

AutoSender::AutoSender(ui::Host& host, platform::HttpClient& http, const platform::Clock& clock,
                       Hooks hooks)
    : host_(host), http_(http), clock_(clock), hooks_(std::move(hooks)) {}

AutoSender::~AutoSender() {
  // A send still running is joined here, so the worker's references to http_, clock_, host_ and
  // the cancel flag stay valid while it runs.
  if (work_) work_->thread.join();
}

void AutoSender::Changed() {
  due_ = true;
  Kick();
}

void AutoSender::Typed(int box) {
  typingBox_ = box;
  // Each keystroke assigns a fresh timer to typing_; when that timer fires, the box counts as
  // finished and a send becomes due.
  typing_ = host_.StartTimer(kTypingPause, [this] {
    typingBox_ = 0;
    Changed();
  });
}

void AutoSender::Finished(int box) {
  // Box 0 means no box is being typed in, so a finish from another box, or one after the pause has
  // already fired, changes nothing.
  if (box == 0 || box != typingBox_) return;
  typing_.Cancel();
  typingBox_ = 0;
  Changed();
}

void AutoSender::Written(int box) {
  // A program write into the box being typed ends its pending pause, because the change is sent
  // anyway.
  if (box == typingBox_) {
    typing_.Cancel();
    typingBox_ = 0;
  }
  Changed();
}

void AutoSender::Drop() {
  due_ = false;
  typing_.Cancel();
  typingBox_ = 0;
}

void AutoSender::Release() {
  // Holds nest, and only the last release goes on. A send that finished during the hold
  // (endWaitsForIdle_) is reported first, then a new one may start.
  if (--holds_ > 0) return;
  if (endWaitsForIdle_ && work_) Complete(true);
  Kick();
}

void AutoSender::Kick() {
  // When blocked, due_ stays set, so the next Release, pace reopening or completion (whose hold
  // ends in Release) sends it.
  if (stopped_ || !due_ || holds_ > 0 || work_ || !paceOpen_) return;
  due_ = false;
  // If prepare returns nothing, due_ is already cleared and nothing is sent.
  std::optional<PreparedSend> send = hooks_.prepare();
  if (send) Start(std::move(*send));
}

void AutoSender::Start(PreparedSend send) {
  // The pace closes for kPace from each start; edits made meanwhile collect into one send when the
  // timer reopens it and kicks.
  paceOpen_ = false;
  pace_ = host_.StartTimer(kPace, [this] {
    paceOpen_ = true;
    Kick();
  });
  auto work = std::make_unique<Work>();
  // Numbers rise from 1, so a posted completion is matched against the current work and stale ones
  // are ignored.
  work->number = ++lastWork_;
  work->send = std::move(send);
  std::promise<ServoSendResult> promise;
  work->result = promise.get_future();
  // The worker gets copies of the record and the road, the client, the clock and the flag:
  // nothing that the UI thread changes.
  work->thread = std::thread([road = work->send.road, record = work->send.record, &http = http_,
                              &clock = clock_, &cancel = work->cancel, &host = host_,
                              self = std::weak_ptr(self_), number = work->number,
                              promise = std::move(promise)]() mutable {
    ServoSendResult result;
    try {
      result = SendServoRecord(road, record, http, clock, cancel);
    } catch (const std::bad_alloc&) {
      // Running out of memory is reported as CardFailed when the road has a card, otherwise as
      // WriteFailed.
      result.outcome = road.card ? ServoSendOutcome::CardFailed : ServoSendOutcome::WriteFailed;
    }
    promise.set_value(std::move(result));
    // The weak pointer turns the posted completion into a no-op if the sender is gone by the time
    // it runs.
    host.PostToUiThread([self, number] {
      if (const auto sender = self.lock()) (*sender)->OnWorkerDone(number);
    });
  });
  work_ = std::move(work);
}

void AutoSender::OnWorkerDone(std::uint64_t number) {
  // A send a wait has already ended, or one a wait is about to end.
  if (!work_ || work_->number != number || waiting_) return;
  if (holds_ > 0) {
    endWaitsForIdle_ = true;
    return;
  }
  Complete(true);
}

void AutoSender::Complete(bool report) {
  // Moving work_ out first clears it, so a Kick from the hooks or from the Hold's release can
  // start the next send.
  const std::unique_ptr<Work> work = std::move(work_);
  endWaitsForIdle_ = false;
  work->thread.join();
  const ServoSendResult result = work->result.get();
  const Hold hold(*this);
  hooks_.finished(work->send, result, report);
}

void AutoSender::WaitForSendUnderWay(Waiting waiting) {
  Drop();
  if (!work_) return;
  // waiting_ makes OnWorkerDone ignore a completion that runs during the busy window's event
  // processing, since this wait completes the work itself.
  waiting_ = true;
  {
    ui::BusyScope busy = host_.Busy(ShownItem());
    while (work_->result.wait_for(kWaitStep) != std::future_status::ready) {
      // When the busy window's poll returns false, the cancel flag is raised and the loop keeps
      // waiting for the worker to notice it.
      if (!busy.Poll({.awaitingAnswer = true})) work_->cancel = true;
    }
  }
  waiting_ = false;
  // Waiting::Quiet completes without a report.
  Complete(waiting == Waiting::Shown);
}

void AutoSender::FinishSendUnderWay() {
  if (!work_) return;
  // Blocks with no busy window and no way to cancel.
  work_->result.wait();
  if (holds_ > 0) {
    endWaitsForIdle_ = true;
    return;
  }
  Complete(true);
}

void AutoSender::Stop() {
  // Waits quietly for any running send, then refuses new ones and stops the pace timer from
  // kicking.
  WaitForSendUnderWay(Waiting::Quiet);
  stopped_ = true;
  pace_.Cancel();
}

}  // namespace zelvan
