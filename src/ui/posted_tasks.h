#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace zelvan::ui {

// Tasks handed in from any thread for the UI thread, run there in the order they came. The
// ones still waiting when the queue is destroyed are dropped without running.
class PostedTasks {
 public:
  // Any thread. True when the queue was empty: the UI thread then needs a wake-up to run it
  // (later tasks ride on that one).
  bool Add(std::function<void()> task);
  // UI thread: runs the tasks one at a time, oldest first, until none is left, those added
  // meanwhile included. A task that runs an event loop of its own may run later ones inside
  // it; the order stays the same.
  void RunAll();

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace zelvan::ui
