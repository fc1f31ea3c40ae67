#include "ui/timer_tasks.h"

#include <algorithm>
#include <utility>

namespace zelvan::ui {

Timer TimerTasks::Keep(Id id, std::function<void()> task) {
  const std::uint64_t serial = nextSerial_++;
  entries_.emplace(serial, Entry{id, std::move(task)});
  return Timer([tasks = weak_from_this(), serial] {
    if (const auto alive = tasks.lock()) alive->Cancel(serial);
  });
}

void TimerTasks::Fire(Id id) {
  const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                  [id](const auto& pair) { return pair.second.id == id; });
  if (entry == entries_.end()) return;
  // Out of the table before it runs: the task may start timers, and its handle is spent.
  std::function<void()> task = std::move(entry->second.task);
  entries_.erase(entry);
  stop_(id);
  task();
}

void TimerTasks::Cancel(std::uint64_t serial) {
  const auto entry = entries_.find(serial);
  if (entry == entries_.end()) return;
  const Id id = entry->second.id;
  entries_.erase(entry);
  stop_(id);
}

}  // namespace zelvan::ui
