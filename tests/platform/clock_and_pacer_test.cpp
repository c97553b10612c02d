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

TEST(RealClockTest, EveryRealClockCountsFromTheSameStart) {
  CRealClock first;
  CRealClock second;
  const uint32_t a = first.NowMs();
  const uint32_t b = second.NowMs();
  const uint32_t c = first.NowMs();
  EXPECT_LE(a, b);
  EXPECT_LE(b, c) << "a clock made later reads the same time as one made before";
}

// One frame as the pacer sees it: the time spent before the swap, how long
// the swap blocked, whether anything was shown, and the sleep expected.
struct Frame {
  uint32_t work_ms;
  uint32_t swap_ms;
  bool visible;
  uint32_t want_sleep;
};

// Runs frames through a pacer at 60 Hz (16.667 ms a frame) on a fake clock.
void RunFrames(bool swap_interval, const std::vector<Frame>& frames, const char* name) {
  CFixedStepClock clock(0, 5000);
  CFramePacer pacer(&clock, swap_interval, 60);
  int i = 0;
  for (const Frame& f : frames) {
    clock.Advance(f.work_ms + f.swap_ms);
    EXPECT_EQ(pacer.AfterSwap(f.visible), f.want_sleep) << name << ", frame " << i;
    // The fixed clock does not move while sleeping; a real one would.
    clock.Advance(f.want_sleep);
    ++i;
  }
}

TEST(FramePacerTest, IntervalComesFromTheRefreshRate) {
  const struct {
    int hz;
    uint32_t interval_us;
  } cases[] = {{0, 16667}, {-1, 16667}, {60, 16667}, {75, 13333}, {144, 6944}, {50, 20000}};
  for (const auto& c : cases) {
    CFramePacer pacer(nullptr, false, c.hz);
    EXPECT_EQ(pacer.IntervalUs(), c.interval_us) << c.hz << " Hz";
    CFramePacer later;
    later.SetRefreshRate(c.hz);
    EXPECT_EQ(later.IntervalUs(), c.interval_us) << c.hz << " Hz, set later";
  }
}

TEST(FramePacerTest, WithoutSwapIntervalFramesComeAtTheRefreshRate) {
  // Software GL under a virtual X server: no swap interval, and a swap
  // that copies the picture for a few milliseconds without waiting for
  // any display. 600 frames must take 600 refresh intervals.
  for (int hz : {0, 60, 75, 144}) {
    CFixedStepClock clock(0, 1000);
    CFramePacer pacer(&clock, false, hz);
    const uint32_t interval_us = pacer.IntervalUs();
    uint32_t first_end = 0, last_end = 0;
    for (int frame = 0; frame < 600; ++frame) {
      const uint32_t start = clock.NowMs();
      clock.Advance(1);  // the game's work
      clock.Advance(3);  // the swap
      const uint32_t slept = pacer.AfterSwap(true);
      clock.Advance(slept);
      if (frame == 0) {
        first_end = clock.NowMs();
      } else {
        EXPECT_GT(slept, 0u) << hz << " Hz, frame " << frame;
        // No frame is cut short by more than the clock's millisecond.
        EXPECT_GE((clock.NowMs() - start) * 1000 + 1000, interval_us) << hz << " Hz, frame " << frame;
      }
      last_end = clock.NowMs();
    }
    const uint64_t span_us = static_cast<uint64_t>(last_end - first_end) * 1000;
    EXPECT_GE(span_us + 1000, 599ull * interval_us) << hz << " Hz";
    EXPECT_LE(span_us, 599ull * interval_us + 1000) << hz << " Hz";
  }
  // A clock that does not move while sleeping (a fixed-step run in a
  // window) never makes the plan run away from it.
  {
    CFixedStepClock clock(16, 1000);
    CFramePacer pacer(&clock, false, 60);
    for (int frame = 0; frame < 200; ++frame) {
      clock.AdvanceFrame();
      EXPECT_LE(pacer.AfterSwap(true), 34u) << "frame " << frame;
    }
  }
  // A slow frame is not followed by fast ones that make up for it.
  RunFrames(false, {{1, 3, true, 0}, {1, 3, true, 13}, {30, 3, true, 0}, {1, 3, true, 13}}, "slow frame");
}

TEST(FramePacerTest, SwapIntervalIsTrustedUntilFramesComeEarly) {
  // The display paces: swaps block, the pacer never sleeps.
  RunFrames(true, {{2, 14, true, 0}, {3, 13, true, 0}, {1, 15, true, 0}, {2, 14, true, 0}, {2, 15, true, 0}},
            "display paces");
  // A driver that ignores the interval, with a software swap of a few
  // milliseconds: after a few early frames (a compositor may queue some)
  // frames are held one interval apart.
  RunFrames(true,
            {{1, 3, true, 0},
             {1, 3, true, 0},
             {1, 3, true, 0},
             {1, 3, true, 0},
             {1, 3, true, 13},
             {1, 3, true, 13},
             {1, 3, true, 13},
             {1, 3, true, 12}},
            "slow swap ignores the interval");
  RunFrames(true,
            {{1, 0, true, 0},
             {1, 0, true, 0},
             {1, 0, true, 0},
             {1, 0, true, 0},
             {1, 0, true, 16},
             {4, 1, true, 12},
             {20, 0, true, 0}},  // a slow frame needs no sleep and ends the pacing
            "instant swap ignores the interval");
  // Minimised: nothing shown, paced from the second frame on.
  RunFrames(true, {{1, 0, false, 0}, {1, 0, false, 16}, {10, 0, false, 7}}, "minimised");
  // Pacing ends as soon as a swap blocks again.
  RunFrames(true,
            {{1, 0, true, 0},
             {1, 0, true, 0},
             {1, 0, true, 0},
             {1, 0, true, 0},
             {1, 0, true, 16},
             {1, 15, true, 0},
             {1, 15, true, 0}},
            "pacing ends");
}

}  // namespace
