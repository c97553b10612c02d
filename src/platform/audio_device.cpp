/*
 * Collects mixed sound in memory for a device without output, and passes a device opened on a
 * worker thread to whoever waits in Take, each under its own lock.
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
  out.swap(captured_);
  return out;
}

size_t CNullAudioDevice::CapturedFrames() const {
  std::lock_guard<std::mutex> guard(lock_);
  // Samples are interleaved, so 960 stored values are 480 frames.
  return captured_.size() / kAudioOutputChannels;
}

CAudioDeviceOpening::CAudioDeviceOpening(std::function<void(const Decide& decide)> open) {
  thread_ = std::thread([this, open = std::move(open)]() {
    open([this](std::unique_ptr<CAudioDevice> device) { Hand(std::move(device)); });
    Hand(nullptr);  // no effect once decided
  });
}

CAudioDeviceOpening::~CAudioDeviceOpening() {
  // The thread uses this object's members, so it must end before they are destroyed.
  if (thread_.joinable()) thread_.join();
}

void CAudioDeviceOpening::Hand(std::unique_ptr<CAudioDevice> device) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // The first outcome wins; a later one, such as the closing nullptr, is dropped.
    if (decided_) return;
    decided_ = true;
    device_ = std::move(device);
  }
  decided_cv_.notify_all();
}

std::unique_ptr<CAudioDevice> CAudioDeviceOpening::Take() {
  std::unique_lock<std::mutex> guard(lock_);
  decided_cv_.wait(guard, [this] { return decided_; });
  // The move leaves device_ null while decided_ stays true, so a later call returns nullptr
  // without waiting.
  return std::move(device_);
}
