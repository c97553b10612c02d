// The software mixer behind the sound players: secondary buffers of PCM
// sound that play once or looping at their own rate and volume and are
// mixed into one 16-bit stereo output stream.
//
// A buffer is a ring of bytes in its own format (8-bit unsigned or 16-bit
// signed samples, mono or stereo, any rate from 100 to 200000 Hz); the
// mixer steps through it at the buffer's rate, resampled linearly to the
// output rate. Volumes are in hundredths of a decibel: 0 is the full level,
// -10000 silence; a value outside that range is refused and the buffer
// keeps the last one it accepted. A playing buffer glides to a new volume
// over kVolumeGlideSeconds, so that stepped fades do not click. A position notification signals its
// event when the play cursor crosses its offset, and at once when play
// starts at that offset. A buffer that plays once stops at its end.
//
// Every method may be called from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CSyncEvent;

constexpr uint16_t kWaveFormatPcm = 1;
constexpr int32_t kBufferVolumeMin = -10000;
constexpr int32_t kBufferVolumeMax = 0;
constexpr uint32_t kBufferSizeMax = 0x0FFFFFFF;
constexpr uint32_t kBufferRateMin = 100;
constexpr uint32_t kBufferRateMax = 200000;
constexpr float kVolumeGlideSeconds = 0.005f;

// The format record of a buffer, the fields of a WAV "fmt " chunk.
struct PcmFormat {
  uint16_t format_tag = kWaveFormatPcm;
  uint16_t channels = 0;
  uint32_t samples_per_sec = 0;
  uint32_t avg_bytes_per_sec = 0;
  uint16_t block_align = 0;
  uint16_t bits_per_sample = 0;
};

// True for the formats a buffer accepts: PCM, 1 or 2 channels, 8 or 16
// bits, a rate in range and a block alignment of channels x bits / 8.
bool IsPlayablePcmFormat(const PcmFormat& format);

struct AudioNotification {
  uint32_t offset = 0;  // byte offset in the buffer
  CSyncEvent* event = nullptr;
};

// What the mixer knows of one buffer, for diagnostics and tests.
struct AudioBufferInfo {
  PcmFormat format;
  uint32_t size = 0;
  uint32_t position = 0;
  int32_t volume = 0;
  bool playing = false;
  bool looping = false;
};

class CAudioMixer;

// One secondary buffer. Made by CAudioMixer::CreateBuffer; destroying it
// takes it out of the mix at once.
class CAudioBuffer {
 public:
  ~CAudioBuffer();
  CAudioBuffer(const CAudioBuffer&) = delete;
  CAudioBuffer& operator=(const CAudioBuffer&) = delete;

  const PcmFormat& Format() const { return format_; }
  uint32_t Size() const { return static_cast<uint32_t>(data_.size()); }

  // Copies bytes into [offset, offset + bytes). False when the range does
  // not lie inside the buffer (nothing is written then).
  bool Write(uint32_t offset, const void* data, uint32_t bytes);
  // Sets [offset, offset + bytes) to silence (zero bytes in a 16-bit
  // buffer, 0x80 in an 8-bit one). Same range rule.
  bool Silence(uint32_t offset, uint32_t bytes);

  // Starts (or, while playing, only changes the looping of) playback from
  // the current position. Notifications at exactly that position are
  // signalled at once when a stopped buffer starts.
  bool Play(bool loop);
  // Stops; the position stays where it is.
  void Stop();
  // False when offset is not inside the buffer.
  bool SetPosition(uint32_t offset);
  // The play cursor in bytes (a whole frame).
  uint32_t GetPosition() const;
  // False, keeping the last volume, outside -10000..0.
  bool SetVolume(int32_t hundredths_db);
  int32_t GetVolume() const;
  // Replaces the notifications. False while playing or when an offset is
  // not inside the buffer or an event is missing. The events must outlive
  // the buffer or the next call.
  bool SetNotifications(const std::vector<AudioNotification>& notifications);
  bool IsPlaying() const;

 private:
  friend class CAudioMixer;
  CAudioBuffer(std::shared_ptr<CAudioMixer> mixer, const PcmFormat& format, uint32_t bytes);

  // Mixes frames output frames into the accumulator (stereo, interleaved).
  // Called with the mixer lock held.
  void MixLocked(float* accumulator, uint32_t frames, uint32_t output_rate);
  // Steps the cursor to the next frame, signalling the notifications it
  // crosses and stopping a one-shot buffer at its end. False when stopped.
  bool StepLocked();
  float SampleLocked(uint32_t frame, int channel) const;
  void SignalAtLocked(uint32_t offset_from, uint32_t offset_to);

  std::shared_ptr<CAudioMixer> mixer_;
  PcmFormat format_;
  std::vector<uint8_t> data_;
  uint32_t frames_ = 0;
  // Cursor: the current frame and the fraction towards the next, counted
  // in 1/output_rate steps.
  uint32_t frame_ = 0;
  uint32_t fraction_ = 0;
  int32_t volume_ = 0;
  float gain_ = 1.0f;         // the gain now
  float target_gain_ = 1.0f;  // the gain of volume_
  float gain_step_ = 0.0f;    // per output frame while gliding
  bool playing_ = false;
  bool looping_ = false;
  std::vector<AudioNotification> notifications_;
};

class CAudioMixer : public std::enable_shared_from_this<CAudioMixer> {
 public:
  static std::shared_ptr<CAudioMixer> Make(uint32_t output_rate);
  CAudioMixer(const CAudioMixer&) = delete;
  CAudioMixer& operator=(const CAudioMixer&) = delete;

  uint32_t OutputRate() const { return output_rate_; }

  // A silent, stopped buffer of bytes bytes at full volume; nullptr when the
  // format is refused (see IsPlayablePcmFormat) or the size is below one
  // frame or above kBufferSizeMax.
  std::unique_ptr<CAudioBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes);

  // Mixes the next frames output frames into out (16-bit signed stereo,
  // interleaved, 2 x frames values), moving every playing buffer on.
  void Render(int16_t* out, uint32_t frames);

  // Diagnostics: every live buffer, in creation order, and the count of
  // notifications signalled so far.
  std::vector<AudioBufferInfo> Buffers() const;
  uint64_t NotificationsSignalled() const;

 private:
  friend class CAudioBuffer;
  explicit CAudioMixer(uint32_t output_rate) : output_rate_(output_rate) {}

  const uint32_t output_rate_;
  mutable std::mutex lock_;
  std::vector<CAudioBuffer*> buffers_;
  std::vector<float> accumulator_;
  uint64_t notifications_signalled_ = 0;
};
