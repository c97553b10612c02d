/*
 * Polls events with a zero timeout, so that each set, reset or taken state shows without waiting;
 * only the last test blocks, where two events link a second thread with the main one.
 */
#include "platform/sync_event.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(SyncEventTest, ManualResetStaysSetAndAutoResetGivesOneWaiterTheSignal) {
  CSyncEvent manual(true), automatic(false), initially(true, true);
  EXPECT_EQ(manual.Wait(0), WaitResult::kTimeout);
  EXPECT_EQ(initially.Wait(0), WaitResult::kSignalled);

  manual.Set();
  automatic.Set();
  EXPECT_EQ(manual.Wait(0), WaitResult::kSignalled);
  EXPECT_EQ(manual.Wait(0), WaitResult::kSignalled);
  EXPECT_EQ(automatic.Wait(0), WaitResult::kSignalled);
  // The successful wait just before took the signal, so this poll finds the event unset.
  EXPECT_EQ(automatic.Wait(0), WaitResult::kTimeout);

  manual.Reset();
  EXPECT_FALSE(manual.IsSet());
  EXPECT_EQ(manual.Wait(0), WaitResult::kTimeout);
}

TEST(SyncEventTest, WaitForAnyTakesTheLowestSetEvent) {
  CSyncEvent a(false), b(false), c(true);
  EXPECT_EQ(WaitForAnyEvent({&a, &b, &c}, 0), -1);
  b.Set();
  c.Set();
  EXPECT_EQ(WaitForAnyEvent({&a, &b, &c}, 0), 1);
  EXPECT_FALSE(b.IsSet()) << "an auto-reset event found set is taken";
  EXPECT_EQ(WaitForAnyEvent({&a, &b, &c}, 0), 2);
  EXPECT_TRUE(c.IsSet()) << "a manual-reset event stays set";
  EXPECT_EQ(WaitForAnyEvent({nullptr, &c}, 0), 1) << "missing events are passed over";
  // An empty list gives -2, distinct from the -1 of a timeout.
  EXPECT_EQ(WaitForAnyEvent(nullptr, 0, 0), -2);
}

TEST(SyncEventTest, AnotherThreadWakesAWaiter) {
  CSyncEvent go(false), done(true);
  std::thread other([&] {
    if (go.Wait(kWaitInfinite) == WaitResult::kSignalled) done.Set();
  });
  // The signal is held until a wait takes it, so the thread may start waiting before or after
  // this.
  go.Set();
  EXPECT_EQ(done.Wait(kWaitInfinite), WaitResult::kSignalled);
  other.join();
}

}  // namespace
