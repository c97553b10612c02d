/*
 * Implements the two clocks: real time is the monotonic clock minus a start shared by the whole
 * process, while the fixed-step clock merely records the sleeps asked of it.
 */
#include "platform/platform_clock.h"

#include <sched.h>
#include <time.h>

namespace {

uint64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

uint64_t ClockStartMs() {
  static const uint64_t start = MonotonicMs();
  return start;
}

// The real clock counts from static construction.
const uint64_t gStartInit = ClockStartMs();

}  // namespace

uint32_t CRealClock::NowMs() { return static_cast<uint32_t>(MonotonicMs() - ClockStartMs()); }

void CRealClock::SleepMs(uint32_t ms) {
  if (ms == 0) {
    sched_yield();
    return;
  }
  timespec ts;
  ts.tv_sec = ms / 1000;
  ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  // A signal ends nanosleep early and leaves the remainder in ts, so each retry sleeps only for
  // that.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

void CFixedStepClock::SleepMs(uint32_t ms) {
  slept_ms_ += ms;
  ++sleep_calls_;
  sched_yield();
}
