/*
 * Plays the frame table against a millisecond clock: starting, or resuming from a pause, sets the
 * base time, and a step moves on by at most one entry, however late it comes.
 */
#include "script/frame_animation.h"

void CFrameAnimation::SetFrame(int32_t number, int32_t pattern, int32_t wait) {
  frames_[number].pattern = pattern;
  frames_[number].wait = wait;
}

void CFrameAnimation::Start(uint32_t now_ms) {
  running_ = 1;
  entry_ = 0;
  last_step_ = now_ms;
  paused_ = 0;
}

void CFrameAnimation::Play(uint32_t now_ms) {
  if (paused_ != 0) last_step_ = now_ms;
  paused_ = 0;
}

void CFrameAnimation::Stop() {
  running_ = 0;
  entry_ = 0;
}

void CFrameAnimation::Clear() {
  running_ = 0;
  paused_ = 0;
  entry_ = 0;
}

void CFrameAnimation::StepAnimation(uint32_t stamp) {
  if (running_ == 0 || paused_ != 0) return;
  if (entry_ < 0 || entry_ >= kFrames) entry_ = 0;
  const int32_t waited = static_cast<int32_t>(stamp - last_step_);
  // The wait must be exceeded: 100 ms from stamp 1000 still holds at 1100.
  if (waited <= frames_[entry_].wait) return;
  last_step_ = stamp;
  const int32_t next = entry_ + 1;
  // With patterns 0, 1, -1, entry 1 returns to 0.
  entry_ = (next >= kFrames || frames_[next].pattern < 0) ? 0 : next;
}

int32_t CFrameAnimation::Pattern() const {
  if (entry_ >= 0 && entry_ < kFrames) return frames_[entry_].pattern;
  return -1;
}
