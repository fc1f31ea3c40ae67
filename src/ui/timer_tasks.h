#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "ui/timer.h"

namespace zelvan::ui {

// The tasks of one host's running timers, for a window system that names each timer by a
// number and repeats it until it is stopped. Handles reach the table through a weak link, so a
// handle that outlives its host does nothing. UI thread only.
class TimerTasks : public std::enable_shared_from_this<TimerTasks> {
 public:
  using Id = std::uintptr_t;

  // stop ends the window system's timer of that number; it is called once for each timer,
  // when it fires or is cancelled.
  explicit TimerTasks(std::function<void(Id)> stop) : stop_(std::move(stop)) {}

  // Keeps the task of the timer the window system runs as id, and gives its handle.
  Timer Keep(Id id, std::function<void()> task);
  // Timer id fell due: ends it and runs its task. A late call for a timer that has already
  // fired or was cancelled does nothing.
  void Fire(Id id);

 private:
  struct Entry {
    Id id;
    std::function<void()> task;
  };
  void Cancel(std::uint64_t serial);

  std::function<void(Id)> stop_;
  // By a serial number of our own: a window system may give a freed number to a new timer,
  // which the handle of the old one must not cancel.
  std::map<std::uint64_t, Entry> entries_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace zelvan::ui
