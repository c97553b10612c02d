// The sound output device: one mixer of secondary buffers and, for the
// real device, the audio output it feeds.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio_mixer.h"

// The rate and layout every device mixes to.
constexpr uint32_t kAudioOutputRate = 48000;
constexpr int kAudioOutputChannels = 2;

class CAudioDevice {
 public:
  virtual ~CAudioDevice() = default;
  CAudioDevice(const CAudioDevice&) = delete;
  CAudioDevice& operator=(const CAudioDevice&) = delete;

  // A secondary buffer; nullptr when the format or the size is refused.
  std::unique_ptr<CAudioBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes) {
    return mixer_->CreateBuffer(format, bytes);
  }
  CAudioMixer& Mixer() { return *mixer_; }
  uint32_t OutputRate() const { return mixer_->OutputRate(); }

 protected:
  explicit CAudioDevice(uint32_t output_rate) : mixer_(CAudioMixer::Make(output_rate)) {}

 private:
  std::shared_ptr<CAudioMixer> mixer_;
};

// A device without output: nothing moves until Advance mixes the next
// frames, which are kept for Output. For tests and tools.
class CNullAudioDevice : public CAudioDevice {
 public:
  explicit CNullAudioDevice(uint32_t output_rate = kAudioOutputRate) : CAudioDevice(output_rate) {}

  // Mixes frames more output frames and appends them to the captured output.
  void Advance(uint32_t frames);
  // The captured output (16-bit stereo, interleaved) since the last
  // TakeOutput, which empties it.
  std::vector<int16_t> TakeOutput();
  size_t CapturedFrames() const;

 private:
  mutable std::mutex lock_;
  std::vector<int16_t> captured_;
};

// A device being opened on a thread of its own, so that its caller goes
// on meanwhile: opening the system's output holds its thread for a while
// (SDL's audio start-up, and its shut-down after a failed open, which waits
// for the device watch of ALSA).
class CAudioDeviceOpening {
 public:
  // Hands the outcome over as soon as it is known: the device, or nullptr.
  using Decide = std::function<void(std::unique_ptr<CAudioDevice>)>;
  // Runs open on the thread. open calls decide once; what it does after
  // that (cleaning up a failed attempt) no longer holds Take. An open that
  // returns without deciding decides nullptr.
  explicit CAudioDeviceOpening(std::function<void(const Decide& decide)> open);
  // Waits for the thread, its cleaning up included.
  ~CAudioDeviceOpening();
  CAudioDeviceOpening(const CAudioDeviceOpening&) = delete;
  CAudioDeviceOpening& operator=(const CAudioDeviceOpening&) = delete;

  // Waits until the outcome is known and takes it; nullptr when nothing
  // opened, and on every later call.
  std::unique_ptr<CAudioDevice> Take();

 private:
  void Hand(std::unique_ptr<CAudioDevice> device);

  std::mutex lock_;
  std::condition_variable decided_cv_;
  bool decided_ = false;
  std::unique_ptr<CAudioDevice> device_;
  std::thread thread_;
};

// Opens the system's default audio output (48 kHz, 16-bit stereo, fed from
// a mixer on the output's own thread) on a thread of its own; Take gives
// nullptr when no device opens. One system output at a time.
std::unique_ptr<CAudioDeviceOpening> StartOpeningSystemAudioDevice();
