// Keeps the frame loop at the display's refresh rate where presenting does
// not wait for the display: then it sleeps so that frames come one refresh
// interval apart. That is always so for a context without a swap interval
// (software GL, a virtual X server, some drivers) and for a window that
// shows nothing (minimised or hidden). With a swap interval it trusts the
// swap, and so never makes a frame miss the display's retrace, until frames
// come faster than the display could show them (a driver that ignores the
// interval).
#pragma once

#include <cstdint>

#include "platform/platform_clock.h"

class CFramePacer {
 public:
  // The refresh rate when the display does not tell its own.
  static constexpr int kDefaultRefreshHz = 60;

  // The clock is not owned and must outlive the pacer; with clock nullptr
  // it never sleeps (a device without a window, which does not pace).
  // swap_waits: the context has a swap interval, so presenting should
  // wait for the display's retrace. refresh_hz 0 or less: unknown.
  explicit CFramePacer(IClock* clock = nullptr, bool swap_waits = true, int refresh_hz = 0)
      : clock_(clock), swap_waits_(swap_waits) {
    SetRefreshRate(refresh_hz);
  }

  // The display's refresh rate; 0 or less when it is not known.
  void SetRefreshRate(int hz);
  // Microseconds between two frames where the pacer holds them apart.
  uint32_t IntervalUs() const { return interval_us_; }

  // Call right after the swap (or where it would be when it is skipped).
  // visible is false when nothing was shown (the
  // window is minimised or hidden and the swap was skipped). Sleeps when
  // needed and returns the milliseconds asked of the clock.
  uint32_t AfterSwap(bool visible);

  // True while visible frames are held apart by sleeping.
  bool Unpaced() const { return !swap_waits_ || early_frames_ >= kEarlyFramesBeforePacing; }

  // With a swap interval, a frame that ends sooner than this share of the
  // refresh interval after the one before did not wait for the display.
  static constexpr uint32_t kEarlyPercent = 75;
  // This many early frames in a row mean the display does not pace us (a
  // compositor may queue one or two frames before it blocks).
  static constexpr int kEarlyFramesBeforePacing = 4;

 private:
  IClock* clock_;
  bool swap_waits_;
  uint32_t interval_us_ = 0;
  // Where the last frame ended, in clock milliseconds plus the
  // microseconds of the plan below the millisecond.
  uint32_t last_end_ms_ = 0;
  uint32_t last_end_us_ = 0;
  bool have_last_ = false;
  int early_frames_ = 0;
};
