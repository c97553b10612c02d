#include <gtest/gtest.h>

#include <vector>

#include "platform/frame_pacer.h"
#include "platform/platform_clock.h"

namespace {

TEST(FixedStepClockTest, MovesOnlyWhenTold) {
  CFixedStepClock clock(16, 1000);
  EXPECT_EQ(clock.NowMs(), 1000u);
  clock.SleepMs(50);
  clock.SleepMs(0);
  EXPECT_EQ(clock.NowMs(), 1000u);
  EXPECT_EQ(clock.SleptMs(), 50u);
  EXPECT_EQ(clock.SleepCalls(), 2u);
  clock.AdvanceFrame();
  clock.AdvanceFrame();
  clock.Advance(3);
  EXPECT_EQ(clock.NowMs(), 1035u);
  // Differences stay right across the 32-bit wrap.
  CFixedStepClock wrapping(10, 0xFFFFFFFAu);
  uint32_t before = wrapping.NowMs();
  wrapping.AdvanceFrame();
  EXPECT_EQ(wrapping.NowMs() - before, 10u);
}

TEST(ProcessClockTest, InstalledClockReplacesTheRealOne) {
  CRealClock* real = dynamic_cast<CRealClock*>(GetClock());
  ASSERT_NE(real, nullptr);
  uint32_t a = real->NowMs();
  uint32_t b = real->NowMs();
  EXPECT_LE(a, b);
  CFixedStepClock fixed(5, 77);
  SetClock(&fixed);
  EXPECT_EQ(GetClock()->NowMs(), 77u);
  SetClock(nullptr);
  EXPECT_NE(dynamic_cast<CRealClock*>(GetClock()), nullptr);
}

// One frame as the pacer sees it: the time spent before the swap, how long
// the swap blocked, whether anything was shown, and the sleep expected.
struct Frame {
  uint32_t work_ms;
  uint32_t swap_ms;
  bool visible;
  uint32_t want_sleep;
};

void RunFrames(const std::vector<Frame>& frames, const char* name) {
  CFixedStepClock clock(0, 5000);
  CFramePacer pacer(&clock, 16);
  int i = 0;
  for (const Frame& f : frames) {
    clock.Advance(f.work_ms);
    pacer.BeforeSwap();
    clock.Advance(f.swap_ms);
    EXPECT_EQ(pacer.AfterSwap(f.visible), f.want_sleep) << name << ", frame " << i;
    // The fixed clock does not move while sleeping; a real one would.
    clock.Advance(f.want_sleep);
    ++i;
  }
}

TEST(FramePacerTest, SleepsOnlyWhenPresentingDoesNotWait) {
  // The display paces: swaps block, the pacer never sleeps.
  RunFrames({{2, 14, true, 0}, {3, 13, true, 0}, {1, 15, true, 0}, {2, 14, true, 0}, {2, 14, true, 0}},
            "display paces");
  // The driver ignores the swap interval: after a few fast swaps (a
  // compositor may queue some) frames are spaced 16 ms apart.
  RunFrames({{1, 0, true, 0},
             {1, 0, true, 0},
             {1, 0, true, 0},
             {1, 0, true, 15},
             {4, 1, true, 11},
             {20, 0, true, 0}},  // a slow frame needs no sleep
            "swap interval ignored");
  // Minimised: nothing shown, paced from the second frame on.
  RunFrames({{1, 0, false, 0}, {1, 0, false, 15}, {10, 0, false, 6}}, "minimised");
  // Pacing ends as soon as a swap blocks again.
  RunFrames({{1, 0, true, 0},
             {1, 0, true, 0},
             {1, 0, true, 0},
             {1, 0, true, 15},
             {1, 15, true, 0},
             {1, 15, true, 0}},
            "pacing ends");
}

}  // namespace
