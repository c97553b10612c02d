// Keeps the frame loop from spinning a core when presenting does not wait
// for the display (a minimised window, a driver that ignores the swap
// interval): then it sleeps so that frames come about every interval_ms.
// While presenting does wait, it never sleeps, so it cannot make a frame
// miss the display's retrace.
#pragma once

#include <cstdint>

#include "platform/platform_clock.h"

class CFramePacer {
 public:
  // With clock nullptr the process clock (GetClock) is asked each time.
  explicit CFramePacer(IClock* clock = nullptr, uint32_t interval_ms = 16)
      : clock_(clock), interval_ms_(interval_ms) {}

  // Call right before the swap (or where it would be when it is skipped).
  void BeforeSwap();
  // Call right after it. visible is false when nothing was shown (the
  // window is minimised or hidden and the swap was skipped). Sleeps when
  // needed and returns the milliseconds asked of the clock.
  uint32_t AfterSwap(bool visible);

  // True while swaps are taken not to wait for the display.
  bool Unpaced() const { return fast_swaps_ >= kFastSwapsBeforePacing; }

  // A swap that returns within this many milliseconds did not wait.
  static constexpr uint32_t kBlockedMs = 2;
  // This many fast swaps in a row mean the display does not pace us (a
  // compositor may queue one or two frames before it blocks).
  static constexpr int kFastSwapsBeforePacing = 4;

 private:
  IClock* Clock() const { return clock_ ? clock_ : GetClock(); }

  IClock* clock_;
  uint32_t interval_ms_;
  uint32_t before_ms_ = 0;
  uint32_t last_frame_end_ms_ = 0;
  bool have_last_ = false;
  int fast_swaps_ = 0;
};
