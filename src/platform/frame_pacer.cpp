#include "platform/frame_pacer.h"

void CFramePacer::BeforeSwap() { before_ms_ = Clock()->NowMs(); }

uint32_t CFramePacer::AfterSwap(bool visible) {
  uint32_t now = Clock()->NowMs();
  if (visible && now - before_ms_ >= kBlockedMs) {
    fast_swaps_ = 0;
  } else if (fast_swaps_ < kFastSwapsBeforePacing) {
    ++fast_swaps_;
  }
  bool pace = !visible || Unpaced();
  uint32_t slept = 0;
  if (pace && have_last_) {
    uint32_t since = now - last_frame_end_ms_;
    if (since < interval_ms_) {
      slept = interval_ms_ - since;
      Clock()->SleepMs(slept);
      // The next frame counts from the planned end, so an oversleep is
      // made up in the following frame.
      now += slept;
    }
  }
  last_frame_end_ms_ = now;
  have_last_ = true;
  return slept;
}
