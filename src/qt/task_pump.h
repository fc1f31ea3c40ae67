#pragma once

#include <QObject>
#include <functional>

namespace zelvan::qt {

// The host's object in the event loop: its timers and the tasks queued on it are the host's,
// and the event loop drops them when it is destroyed with the host.
class TaskPump final : public QObject {
 public:
  explicit TaskPump(std::function<void(int)> onTimer) : onTimer_(std::move(onTimer)) {}

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  std::function<void(int)> onTimer_;
};

}  // namespace zelvan::qt
