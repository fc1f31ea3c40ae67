#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "headless/headless_dialog.h"
#include "ui/host.h"
#include "ui/posted_tasks.h"
#include "ui/timer_tasks.h"

namespace zelvan::headless {

// The script ran out while dialogs were open: the driver stops where it is.
struct ScriptEnded {};

// The script cannot go on (a question without a queued answer, an unknown line, ...).
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The window system without windows: dialogs in memory, answers from a queue, and every
// event printed as one line. A modal run takes user actions from the script until the
// dialog ends; these two exceptions unwind the editor's call stack back to the driver, the
// one place that catches them.
// Time is the script's: the host's clock starts at 0 and moves only in Wait, so timers fire at
// the same point of every run. Tasks posted on the UI thread run between script lines and in
// Wait; those posted by other threads (a worker saying it is done) run only in Wait, after the
// settle step has let such work end, so a script runs the same way however fast a card answers.
// There they follow the UI thread's: the order holds within each thread, not across them.
class HeadlessHost final : public ui::Host {
 public:
  // nextAction runs the next script line against the topmost dialog; it throws ScriptEnded
  // when there is none.
  HeadlessHost(std::ostream& out, std::function<void()> nextAction);

  ui::Answer Message(int stringId, ui::MessageStyle style,
                     std::span<const std::string> args = {}) override;
  std::optional<std::string> OpenFile(const ui::FileRequest& request) override;
  std::optional<ui::Rgb> PickColour(ui::Rgb preset) override;
  int RunModal(const ui::DialogTemplate& dialog, ui::DialogController& controller) override;
  // Counts the scope and shows nothing; it never stops an exchange, so a script runs the same
  // way every time.
  ui::BusyScope Busy(std::string_view item) override;
  ui::Timer StartTimer(std::chrono::milliseconds delay, std::function<void()> task) override;
  void PostToUiThread(std::function<void()> task) override;

  // Lets span pass: runs the posted tasks, then every timer that falls due by the end of the
  // span in the order of its due time (timers started meanwhile included), each followed by
  // the tasks posted until then.
  void Wait(std::chrono::milliseconds span);
  // What Wait first calls to let the editor's work on other threads end.
  void SetSettle(std::function<void()> settle) { settle_ = std::move(settle); }
  // Runs the tasks posted so far, and those they post.
  void RunPostedTasks() { posted_.RunAll(); }
  // The script's clock: the time waited since the host was made.
  std::chrono::milliseconds Now() const { return now_; }

  HeadlessDialog* Top() { return dialogs_.empty() ? nullptr : dialogs_.back(); }
  // How many busy scopes were opened, and how many are open now.
  int BusyCount() const { return busyCount_; }
  int BusyDepth() const { return busyDepth_; }

  void QueueAnswer(ui::Answer answer) { answers_.push_back(answer); }
  void QueueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
  void QueueColour(std::optional<ui::Rgb> colour) { colours_.push_back(colour); }
  bool HasUnusedAnswers() const {
    return !answers_.empty() || !files_.empty() || !colours_.empty();
  }

 private:
  std::ostream& out_;
  std::function<void()> nextAction_;
  std::vector<HeadlessDialog*> dialogs_;
  std::deque<ui::Answer> answers_;
  std::deque<std::optional<std::string>> files_;
  std::deque<std::optional<ui::Rgb>> colours_;
  int busyCount_ = 0;
  int busyDepth_ = 0;
  std::chrono::milliseconds now_{0};
  // The due time of each running timer, by its number.
  std::map<ui::TimerTasks::Id, std::chrono::milliseconds> due_;
  ui::TimerTasks::Id nextTimer_ = 1;
  std::shared_ptr<ui::TimerTasks> timers_ =
      std::make_shared<ui::TimerTasks>([this](ui::TimerTasks::Id id) { due_.erase(id); });
  ui::PostedTasks posted_;
  ui::PostedTasks postedByWorkers_;
  std::thread::id uiThread_ = std::this_thread::get_id();
  std::function<void()> settle_;
};

std::string_view AnswerName(ui::Answer answer);

}  // namespace zelvan::headless
