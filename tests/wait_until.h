// Waiting for another thread in a test without depending on its timing.
#pragma once

#include <functional>

#include "platform/platform_clock.h"

// Polls until the condition holds, at most about ten real seconds (a
// safety net for a broken component, not a measure of anything).
inline bool WaitUntil(const std::function<bool()>& condition) {
  CRealClock real;
  const uint32_t start = real.NowMs();
  while (!condition()) {
    if (real.NowMs() - start > 10000) return condition();
    real.SleepMs(1);
  }
  return true;
}
