/*
 * Hands each Qt timer event's id to the host's callback.
 */
#include "qt/task_pump.h"

#include <QTimerEvent>

namespace zelvan::qt {

void TaskPump::timerEvent(QTimerEvent* event) { onTimer_(event->timerId()); }

}  // namespace zelvan::qt
