// Events shared between the main thread, the sound workers and the audio
// output: set, reset, and waits with a time-out, also for any one of
// several events at once.
#pragma once

#include <cstdint>
#include <initializer_list>

// Waits without a time-out.
constexpr uint32_t kWaitInfinite = 0xFFFFFFFFu;

enum class WaitResult {
  kSignalled,
  kTimeout,
  kFailed,  // the event is not usable (never the case for a live event)
};

class CSyncEvent {
 public:
  // manual_reset: a set event stays set until Reset; otherwise one
  // successful wait takes the signal and the event is clear again.
  explicit CSyncEvent(bool manual_reset, bool initially_set = false);
  ~CSyncEvent() = default;
  CSyncEvent(const CSyncEvent&) = delete;
  CSyncEvent& operator=(const CSyncEvent&) = delete;

  void Set();
  void Reset();
  // True when set, without waiting and without taking an auto-reset signal.
  bool IsSet() const;

  // Waits up to timeout_ms real milliseconds (0: just looks, kWaitInfinite:
  // no limit).
  WaitResult Wait(uint32_t timeout_ms);

  bool ManualReset() const { return manual_reset_; }

 private:
  friend int WaitForAnyEvent(CSyncEvent* const*, int, uint32_t);
  // Takes the signal when set (clearing an auto-reset event). Called with
  // the shared event lock held.
  bool TakeLocked();
  bool manual_reset_;
  bool set_;  // guarded by the shared event lock
};

// Waits up to timeout_ms for the first of the events that is set. Returns
// its index (the lowest index when several are set; an auto-reset event
// found set is cleared), -1 on a time-out, -2 when no event was given.
int WaitForAnyEvent(CSyncEvent* const* events, int count, uint32_t timeout_ms);
int WaitForAnyEvent(std::initializer_list<CSyncEvent*> events, uint32_t timeout_ms);
