#include "ui/timer_tasks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zelvan::ui {
namespace {

// A window system that names timers by number, as Qt and Win32 do; what it was told to stop.
struct Tasks {
  std::vector<TimerTasks::Id> stopped;
  std::shared_ptr<TimerTasks> table =
      std::make_shared<TimerTasks>([this](TimerTasks::Id id) { stopped.push_back(id); });
};

TEST(TimerTasks, EachTimerStopsOnceWhenItFiresOrIsCancelledAndLateCallsDoNothing) {
  Tasks tasks;
  int fired = 0;
  Timer fires = tasks.table->Keep(7, [&] { ++fired; });
  Timer cancelled = tasks.table->Keep(8, [&] { fired += 100; });
  tasks.table->Fire(7);
  cancelled.Cancel();
  tasks.table->Fire(7);  // a timer message already queued when it was stopped
  tasks.table->Fire(8);
  fires.Cancel();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(tasks.stopped, (std::vector<TimerTasks::Id>{7, 8}));
}

// The window system gives the number of a timer that fired to the next one.
TEST(TimerTasks, ASpentHandleLeavesANewTimerOfTheSameNumberAlone) {
  Tasks tasks;
  int fired = 0;
  Timer old = tasks.table->Keep(5, [] {});
  tasks.table->Fire(5);
  Timer reused = tasks.table->Keep(5, [&] { ++fired; });
  old = Timer{};
  tasks.table->Fire(5);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace zelvan::ui
