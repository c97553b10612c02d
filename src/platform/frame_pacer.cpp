#include "platform/frame_pacer.h"

void CFramePacer::SetRefreshRate(int hz) {
  if (hz <= 0) hz = kDefaultRefreshHz;
  interval_us_ = static_cast<uint32_t>((1000000 + hz / 2) / hz);
}

uint32_t CFramePacer::AfterSwap(bool visible) {
  if (clock_ == nullptr) return 0;
  const uint32_t now = clock_->NowMs();
  // Since the end of the last frame; below zero when a sleep ended a
  // little before its plan.
  int64_t since_us = 0;
  if (have_last_) {
    since_us = static_cast<int64_t>(static_cast<int32_t>(now - last_end_ms_)) * 1000 - last_end_us_;
    if (since_us < -static_cast<int64_t>(interval_us_)) {
      // The plan ran ahead of the clock (a fixed-step clock does not move
      // while sleeping): plan from now on.
      since_us = 0;
      last_end_ms_ = now;
      last_end_us_ = 0;
    }
    if (swap_waits_ && visible) {
      if (since_us * 100 < static_cast<int64_t>(interval_us_) * kEarlyPercent) {
        if (early_frames_ < kEarlyFramesBeforePacing) ++early_frames_;
      } else {
        early_frames_ = 0;
      }
    }
  }
  uint32_t slept = 0;
  if (have_last_ && (!visible || Unpaced()) && since_us < static_cast<int64_t>(interval_us_)) {
    const int64_t wait_us = static_cast<int64_t>(interval_us_) - since_us;
    slept = static_cast<uint32_t>((wait_us + 999) / 1000);
    clock_->SleepMs(slept);
    // The next frame counts from the planned end, so that neither the
    // whole milliseconds of the sleep nor an oversleep add up over frames.
    const uint32_t planned_us = last_end_us_ + interval_us_;
    last_end_ms_ += planned_us / 1000;
    last_end_us_ = planned_us % 1000;
  } else {
    last_end_ms_ = now;
    last_end_us_ = 0;
  }
  have_last_ = true;
  return slept;
}
