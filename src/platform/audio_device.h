// The sound output device: one mixer of secondary buffers and, for the
// real device, the audio output it feeds.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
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

// The system's default audio output (48 kHz, 16-bit stereo) fed from a
// mixer on the output's own thread; nullptr when no device opens.
std::unique_ptr<CAudioDevice> OpenSystemAudioDevice();
