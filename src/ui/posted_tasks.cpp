/*
 * A mutex-guarded queue. Add reports when a wake-up is needed, and RunAll drains the queue on the
 * UI thread.
 */
#include "ui/posted_tasks.h"

#include <utility>

namespace zelvan::ui {

bool PostedTasks::Add(std::function<void()> task) {
  const std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
  // True only when this task turned an empty queue into one of size one.
  return tasks_.size() == 1;
}

void PostedTasks::RunAll() {
  for (;;) {
    std::function<void()> task;
    {
      const std::lock_guard lock(mutex_);
      if (tasks_.empty()) return;
      // The task is taken out under the lock but run after the lock is released, so a task may
      // call Add without deadlocking.
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

}  // namespace zelvan::ui
