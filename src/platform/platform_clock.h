// Milliseconds and sleeping behind one injectable interface, so that
// everything that animates or waits can run on a deterministic clock.
#pragma once

#include <cstdint>

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds since an arbitrary start, 32-bit unsigned: it wraps after
  // about 49.7 days, so differences must be taken as unsigned.
  virtual uint32_t NowMs() = 0;
  // Gives up the processor for about ms milliseconds (0: just yield).
  virtual void SleepMs(uint32_t ms) = 0;
};

// The real clock: a monotonic clock counted from the first use in the
// process (every real clock counts from the same start); sleeps really
// sleep.
class CRealClock : public IClock {
 public:
  uint32_t NowMs() override;
  void SleepMs(uint32_t ms) override;
};

// A clock that only moves when told to: by step_ms each AdvanceFrame, or by
// Advance. Sleeping does not move it (it only yields the thread), so a
// fixed-step run goes as fast as the machine allows and gives the same
// result every time.
class CFixedStepClock : public IClock {
 public:
  explicit CFixedStepClock(uint32_t step_ms, uint32_t start_ms = 0)
      : step_ms_(step_ms), now_ms_(start_ms) {}
  uint32_t NowMs() override { return now_ms_; }
  void SleepMs(uint32_t ms) override;

  void AdvanceFrame() { now_ms_ += step_ms_; }
  void Advance(uint32_t ms) { now_ms_ += ms; }
  uint32_t StepMs() const { return step_ms_; }
  // Total of every SleepMs request, for tests.
  uint64_t SleptMs() const { return slept_ms_; }
  uint32_t SleepCalls() const { return sleep_calls_; }

 private:
  uint32_t step_ms_;
  uint32_t now_ms_;
  uint64_t slept_ms_ = 0;
  uint32_t sleep_calls_ = 0;
};
