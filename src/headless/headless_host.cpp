/*
 * Carries out every exchange the editor starts without any windows. Each message box, file choice
 * and colour choice takes the front of its own queue, which the script fills through QueueAnswer,
 * QueueFile and QueueColour, checks it against what the request offers, and prints one line with
 * the outcome. RunModal keeps an in-memory dialog on the dialogs_ stack while nextAction_ feeds it
 * script lines until it ends. Timers and worker tasks run only when Wait moves the script's clock,
 * so every run happens in the same order.
 */
#include "headless/headless_host.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "headless/output_line.h"
#include "headless/quote.h"
#include "resources/string_table.h"

namespace zelvan::headless {

namespace {

// A value outside the four cases falls through the switch to "exclamation".
std::string_view IconName(ui::MessageIcon icon) {
  switch (icon) {
    case ui::MessageIcon::Exclamation:
      return "exclamation";
    case ui::MessageIcon::Question:
      return "question";
    case ui::MessageIcon::Warning:
      return "warning";
    case ui::MessageIcon::Information:
      return "information";
  }
  return "exclamation";
}

// Anything the dialog could show at the path; what the editor then makes of it (a folder
// cannot be read as a file) is the editor's to report.
bool IsThere(const std::string& utf8Path) {
  // With the error_code overload, a path that cannot be checked (for example for lack of
  // permission) counts as absent instead of throwing.
  std::error_code error;
  // The bytes go in as a u8string so the path reads them as UTF-8 rather than in the native narrow
  // encoding.
  return std::filesystem::exists(
      std::filesystem::path(std::u8string(utf8Path.begin(), utf8Path.end())), error);
}

std::string_view ButtonsName(ui::MessageButtons buttons) {
  switch (buttons) {
    case ui::MessageButtons::Ok:
      return "ok";
    case ui::MessageButtons::OkCancel:
      return "okcancel";
    case ui::MessageButtons::YesNo:
      return "yesno";
    case ui::MessageButtons::YesNoCancel:
      return "yesnocancel";
  }
  return "ok";
}

// For example, a queued Cancel fits OkCancel and YesNoCancel but not YesNo, and Ok fits every set
// except YesNo and YesNoCancel.
bool Offers(ui::MessageButtons buttons, ui::Answer answer) {
  switch (buttons) {
    case ui::MessageButtons::Ok:
      return answer == ui::Answer::Ok;
    case ui::MessageButtons::OkCancel:
      return answer == ui::Answer::Ok || answer == ui::Answer::Cancel;
    case ui::MessageButtons::YesNo:
      return answer == ui::Answer::Yes || answer == ui::Answer::No;
    case ui::MessageButtons::YesNoCancel:
      return answer != ui::Answer::Ok;
  }
  return false;
}

// Decimal parts joined by commas, for example 255,128,0.
std::string RgbText(ui::Rgb colour) {
  return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
         std::to_string(colour.blue);
}

}  // namespace

std::string_view AnswerName(ui::Answer answer) {
  switch (answer) {
    case ui::Answer::Ok:
      return "ok";
    case ui::Answer::Cancel:
      return "cancel";
    case ui::Answer::Yes:
      return "yes";
    case ui::Answer::No:
      return "no";
  }
  return "ok";
}

HeadlessHost::HeadlessHost(std::ostream& out, std::function<void()> nextAction)
    : out_(out), nextAction_(std::move(nextAction)) {}

ui::Answer HeadlessHost::Message(int stringId, ui::MessageStyle style,
                                 std::span<const std::string> args) {
  const ui::MessageLook look = ui::LookOf(style);
  const std::string text = resources::FormatMessage(stringId, args);
  ui::Answer answer = ui::Answer::Ok;
  // A message whose only button is Ok uses no queued answer and is answered Ok.
  if (look.buttons != ui::MessageButtons::Ok) {
    if (answers_.empty()) {
      throw ScriptError("message " + std::to_string(stringId) + " " +
                        std::string(ButtonsName(look.buttons)) + " " + Quote(text) +
                        " has no queued answer");
    }
    answer = answers_.front();
    // The answer is checked before it is popped, so an unfitting answer stays at the front when
    // the ScriptError stops the run.
    if (!Offers(look.buttons, answer)) {
      throw ScriptError("answer " + std::string(AnswerName(answer)) + " does not fit message " +
                        std::to_string(stringId) + " with buttons " +
                        std::string(ButtonsName(look.buttons)));
    }
    answers_.pop_front();
  }
  // The line is printed only once the answer is known, so icon, buttons, text and answer appear
  // together.
  PrintLine(out_, "message " + std::to_string(stringId) + ' ' + std::string(IconName(look.icon)) +
                      ' ' + std::string(ButtonsName(look.buttons)) + ' ' + Quote(text) + " -> " +
                      std::string(AnswerName(answer)));
  return answer;
}

std::optional<std::string> HeadlessHost::OpenFile(const ui::FileRequest& request) {
  const std::string line =
      "file filter=" + Quote(request.filter) + " name=" + Quote(request.initialName) +
      " ext=" + Quote(request.defaultExtension) + " folder=" + Quote(request.initialFolder);
  // As a real dialog does, one that takes only existing files refuses a missing one and stays
  // open for the user's next choice.
  for (;;) {
    // Each refused path uses up one queued entry. With the queue [missing path, cancel] and a
    // request that needs an existing file, the run prints one "refused" line and then "cancel".
    if (files_.empty()) throw ScriptError(line + " has no queued answer");
    std::optional<std::string> path = std::move(files_.front());
    files_.pop_front();
    if (path && !request.mayNameNewFile && !IsThere(*path)) {
      PrintLine(out_, line + " -> refused " + Quote(*path));
      continue;
    }
    PrintLine(out_, line + " -> " + (path ? Quote(*path) : std::string("cancel")));
    return path;
  }
}

std::optional<ui::Rgb> HeadlessHost::PickColour(ui::Rgb preset) {
  const std::string line = "colour " + RgbText(preset);
  if (colours_.empty()) throw ScriptError(line + " has no queued answer");
  const std::optional<ui::Rgb> colour = colours_.front();
  colours_.pop_front();
  PrintLine(out_, line + " -> " + (colour ? RgbText(*colour) : std::string("cancel")));
  return colour;
}

int HeadlessHost::RunModal(const ui::DialogTemplate& dialog, ui::DialogController& controller) {
  // The dialog lives in this frame, so its pointer in dialogs_ is valid only during this call.
  // Pop's destructor removes it both on return and when ScriptEnded or ScriptError unwinds through
  // here, so Top never hands out a dead dialog.
  HeadlessDialog window(dialog, controller);
  dialogs_.push_back(&window);
  struct Pop {
    std::vector<HeadlessDialog*>& dialogs;
    ~Pop() { dialogs.pop_back(); }
  } pop{dialogs_};

  PrintLine(out_, "open " + std::to_string(dialog.id) + ' ' + Quote(dialog.title));
  window.Initialise();
  while (!window.Ended()) nextAction_();
  PrintLine(out_, "end " + std::to_string(dialog.id) + ' ' +
                      (window.Result() == ui::kIdOk ? "ok" : "cancel"));
  return window.Result();
}

ui::BusyScope HeadlessHost::Busy(std::string_view) {
  // busyCount_ only ever grows. busyDepth_ falls again when the returned scope runs its callback.
  ++busyCount_;
  ++busyDepth_;
  return ui::BusyScope([this] { --busyDepth_; });
}

ui::Timer HeadlessHost::StartTimer(std::chrono::milliseconds delay, std::function<void()> task) {
  const ui::TimerTasks::Id id = nextTimer_++;
  // A negative delay is clamped to zero, so the timer falls due at the current time. Numbers rise
  // from 1, which is what lets Wait break ties by start order.
  due_.emplace(id, now_ + std::max(delay, std::chrono::milliseconds{0}));
  return timers_->Keep(id, std::move(task));
}

void HeadlessHost::PostToUiThread(std::function<void()> task) {
  // Tasks from the UI thread can run between script lines. Tasks from any other thread wait for
  // Wait.
  if (std::this_thread::get_id() == uiThread_) {
    posted_.Add(std::move(task));
  } else {
    postedByWorkers_.Add(std::move(task));
  }
}

void HeadlessHost::Wait(std::chrono::milliseconds span) {
  // The end is fixed before anything runs, so timers started during the wait still count only up
  // to it. For example, at now 0 Wait(100) with timers due at 50 (number 2), 50 (number 1) and 150
  // fires number 1, then number 2, stops before 150, and leaves now_ at 100.
  const std::chrono::milliseconds end = now_ + std::max(span, std::chrono::milliseconds{0});
  if (settle_) settle_();
  posted_.RunAll();
  postedByWorkers_.RunAll();
  for (;;) {
    // Ties go to the timer started first, whose number is lower.
    const auto next = std::min_element(due_.begin(), due_.end(), [](const auto& a, const auto& b) {
      return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    if (next == due_.end() || next->second > end) break;
    now_ = next->second;
    const ui::TimerTasks::Id id = next->first;
    // The entry is erased before the timer fires, so a task that starts a new timer adds a fresh
    // entry rather than meeting this one.
    due_.erase(next);
    timers_->Fire(id);
    // After each timer, only the UI thread's tasks run again; worker tasks ran once, before the
    // loop.
    posted_.RunAll();
  }
  now_ = end;
}

}  // namespace zelvan::headless
