/*
 * Builds waitable events on one process-wide mutex and condition variable. Set changes the flag
 * and wakes the waiters, which rescan their own lists under the lock and sleep again if nothing is
 * set. Wait is the one-event case of WaitForAnyEvent.
 */
#include "platform/sync_event.h"

#include <condition_variable>
#include <mutex>

namespace {

// One lock and one condition for every event: a waiter on several events
// then needs no registration with each of them, and the handful of events
// the sound players use makes the shared wake-ups cheap.
std::mutex& EventLock() {
  static std::mutex lock;
  return lock;
}

std::condition_variable& EventCondition() {
  static std::condition_variable condition;
  return condition;
}

}  // namespace

CSyncEvent::CSyncEvent(bool manual_reset, bool initially_set)
    : manual_reset_(manual_reset), set_(initially_set) {}

void CSyncEvent::Set() {
  {
    std::lock_guard<std::mutex> guard(EventLock());
    set_ = true;
  }
  // With a shared condition, notify_one could wake a waiter for some other event and leave the
  // right one asleep.
  EventCondition().notify_all();
}

void CSyncEvent::Reset() {
  std::lock_guard<std::mutex> guard(EventLock());
  set_ = false;
}

bool CSyncEvent::IsSet() const {
  std::lock_guard<std::mutex> guard(EventLock());
  return set_;
}

bool CSyncEvent::TakeLocked() {
  if (!set_) return false;
  // Test and clear happen under one lock, so a single Set of an auto-reset event satisfies at most
  // one wait.
  if (!manual_reset_) set_ = false;
  return true;
}

WaitResult CSyncEvent::Wait(uint32_t timeout_ms) {
  CSyncEvent* self = this;
  return WaitForAnyEvent(&self, 1, timeout_ms) == 0 ? WaitResult::kSignalled : WaitResult::kTimeout;
}

int WaitForAnyEvent(CSyncEvent* const* events, int count, uint32_t timeout_ms) {
  if (events == nullptr || count <= 0) return -2;
  int index = -1;
  // Null entries are skipped but keep their place in the numbering; index stays -1 until a signal
  // is taken.
  auto take_first = [&] {
    for (int i = 0; i < count; ++i) {
      if (events[i] != nullptr && events[i]->TakeLocked()) {
        index = i;
        return true;
      }
    }
    return false;
  };
  std::unique_lock<std::mutex> lock(EventLock());
  if (take_first() || timeout_ms == 0) return index;
  if (timeout_ms == kWaitInfinite) {
    EventCondition().wait(lock, take_first);
  } else {
    EventCondition().wait_for(lock, std::chrono::milliseconds(timeout_ms), take_first);
  }
  return index;
}

int WaitForAnyEvent(std::initializer_list<CSyncEvent*> events, uint32_t timeout_ms) {
  return WaitForAnyEvent(events.begin(), static_cast<int>(events.size()), timeout_ms);
}
