/*
 * Lets a caller pull sound from the mixer on demand: Advance renders a block outside the device's
 * lock, then appends it under that lock to the samples TakeOutput hands over.
 */
#include "platform/audio_device.h"

void CNullAudioDevice::Advance(uint32_t frames) {
  std::vector<int16_t> block(static_cast<size_t>(frames) * kAudioOutputChannels);
  Mixer().Render(block.data(), frames);
  std::lock_guard<std::mutex> guard(lock_);
  captured_.insert(captured_.end(), block.begin(), block.end());
}

std::vector<int16_t> CNullAudioDevice::TakeOutput() {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<int16_t> out;
  // The swap empties captured_ without copying samples.
  out.swap(captured_);
  return out;
}

size_t CNullAudioDevice::CapturedFrames() const {
  std::lock_guard<std::mutex> guard(lock_);
  return captured_.size() / kAudioOutputChannels;
}
