/*
 * Reads the machine's local time through GetLocalTime into LocalDateTime, dropping the
 * milliseconds and weekday.
 */
#include <windows.h>

#include "platform/clock.h"

namespace zelvan::platform {

LocalDateTime SystemClock::Now() const {
  SYSTEMTIME local{};
  ::GetLocalTime(&local);
  return LocalDateTime{local.wYear, local.wMonth,  local.wDay,
                       local.wHour, local.wMinute, local.wSecond};
}

}  // namespace zelvan::platform
