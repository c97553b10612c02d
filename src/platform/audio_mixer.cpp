/*
 * Sums the playing buffers into a float accumulator and clamps the total to 16-bit stereo. Render
 * drives the work: for each playing buffer MixLocked resamples and applies the gain, StepLocked
 * moves the cursor and SampleLocked reads single samples. The mixer's one lock guards the buffer
 * list and the playback state, so methods ending in Locked expect it held and must not take it
 * again. A buffer shares ownership of its mixer, while the mixer keeps plain pointers that the
 * buffer's destructor removes. Events are set with the lock held.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sync_event.h"

bool IsPlayablePcmFormat(const PcmFormat& format) {
  if (format.format_tag != kWaveFormatPcm) return false;
  if (format.channels != 1 && format.channels != 2) return false;
  if (format.bits_per_sample != 8 && format.bits_per_sample != 16) return false;
  if (format.samples_per_sec < kBufferRateMin || format.samples_per_sec > kBufferRateMax) return false;
  // 16-bit stereo needs 2 * 16 / 8 = 4. With the checks above this also rules out a zero
  // block_align, by which the buffer code divides.
  return format.block_align == format.channels * format.bits_per_sample / 8;
}

// ---------------------------------------------------------------------------
// CAudioBuffer

CAudioBuffer::CAudioBuffer(std::shared_ptr<CAudioMixer> mixer, const PcmFormat& format, uint32_t bytes)
    : mixer_(std::move(mixer)), format_(format), data_(bytes, 0), frames_(bytes / format.block_align) {
  // An 8-bit buffer starts at its silent value, as a 16-bit one does.
  if (format.bits_per_sample == 8) std::fill(data_.begin(), data_.end(), uint8_t{0x80});
}

CAudioBuffer::~CAudioBuffer() {
  // Waits for a running Render, which may be using this pointer. The guard ends with the body,
  // before mixer_ is released, so the mutex still exists when it is unlocked.
  std::lock_guard<std::mutex> guard(mixer_->lock_);
  auto& list = mixer_->buffers_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool CAudioBuffer::Write(uint32_t offset, const void* data, uint32_t bytes) {
  std::lock_guard<std::mutex> guard(mixer_->lock_);
  // Testing offset first keeps the subtraction from wrapping, and no sum is formed that could
  // overflow. In a 100-byte buffer offset 90 takes 10 bytes but not 11.
  if (offset > data_.size() || bytes > data_.size() - offset) return false;
  if (bytes > 0) std::memcpy(data_.data() + offset, data, bytes);
  return true;
}

bool CAudioBuffer::Silence(uint32_t offset, uint32_t bytes) {
  std::lock_guard<std::mutex> guard(mixer_->lock_);
  if (offset > data_.size() || bytes > data_.size() - offset) return false;
  std::memset(data_.data() + offset, format_.bits_per_sample == 8 ? 0x80 : 0, bytes);
  return true;
}

bool CAudioBuffer::Play(bool loop) {
  std::lock_guard<std::mutex> guard(mixer_->lock_);
  looping_ = loop;
  // A buffer that is already playing takes the new loop flag only; its start notifications are not
  // signalled again.
  if (playing_) return true;
  playing_ = true;
  const uint32_t position = frame_ * format_.block_align;
  for (const AudioNotification& n : notifications_) {
    if (n.offset == position) {
      n.event->Set();
      ++mixer_->notifications_signalled_;
    }
  }
  return true;
}

void CAudioBuffer::Stop() {
  std::lock_guard<std::mutex> guard(mixer_->lock_);
  playing_ = false;
}

bool CAudioBuffer::SetPosition(uint32_t offset) {
  std::lock_guard<std::mutex> guard(mixer_->lock_);
  if (offset >= data_.size()) return false;
  // Rounds down to a whole frame. The min covers a trailing partial frame: 10 bytes at block_align
  // 4 hold 2 frames, and offset 9 gives 9 / 4 = 2, which is pulled back to frame 1.
  frame_ = std::min(offset / format_.block_align, frames_ - 1);
  fraction_ = 0;
  return true;
}

uint32_t CAudioBuffer::GetPosition() const {
  std::lock_guard<std::mutex> guard(mixer_->lock_);
  return frame_ * format_.block_align;
}

bool CAudioBuffer::SetVolume(int32_t hundredths_db) {
  if (hundredths_db < kBufferVolumeMin || hundredths_db > kBufferVolumeMax) return false;
  // Dividing by 2000 turns hundredths of a decibel into an amplitude exponent: -2000 gives 10^-1 =
  // 0.1. The minimum is set to exactly 0, since the formula would leave 0.00001.
  const float gain = hundredths_db <= kBufferVolumeMin
                         ? 0.0f
                         : static_cast<float>(std::pow(10.0, hundredths_db / 2000.0));
  std::lock_guard<std::mutex> guard(mixer_->lock_);
  volume_ = hundredths_db;
  target_gain_ = gain;
  // Only MixLocked advances a glide, so a stopped buffer takes the new gain directly and starts at
  // the right level.
  if (!playing_) {
    gain_ = gain;
    gain_step_ = 0.0f;
  } else {
    // A playing sound glides to its new level, so stepped fades do not click.
    const float frames = kVolumeGlideSeconds * static_cast<float>(mixer_->output_rate_);
    // At 48000 Hz the glide lasts 0.005 * 48000 = 240 output frames. A further change during a
    // glide starts from the gain reached so far.
    gain_step_ = (target_gain_ - gain_) / std::max(1.0f, frames);
  }
  return true;
}

int32_t CAudioBuffer::GetVolume() const {
  std::lock_guard<std::mutex> guard(mixer_->lock_);
  return volume_;
}

bool CAudioBuffer::SetNotifications(const std::vector<AudioNotification>& notifications) {
  std::lock_guard<std::mutex> guard(mixer_->lock_);
  if (playing_) return false;
  // The whole list is checked before the assignment, so a refused call leaves the old
  // notifications in place. An empty list clears them.
  for (const AudioNotification& n : notifications) {
    if (n.event == nullptr || n.offset >= data_.size()) return false;
  }
  notifications_ = notifications;
  return true;
}

bool CAudioBuffer::IsPlaying() const {
  std::lock_guard<std::mutex> guard(mixer_->lock_);
  return playing_;
}

float CAudioBuffer::SampleLocked(uint32_t frame, int channel) const {
  if (format_.channels == 1) channel = 0;
  const uint8_t* p = data_.data() + static_cast<size_t>(frame) * format_.block_align;
  // Scales 8-bit samples to the 16-bit range: 128 becomes 0, 0 becomes -32768 and 255 becomes
  // 32512.
  if (format_.bits_per_sample == 8) return (static_cast<int>(p[channel]) - 128) * 256.0f;
  const uint8_t* s = p + channel * 2;
  // Joins the bytes low byte first, whatever the byte order of the host, and the int16_t cast
  // restores the sign.
  return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(s[0] | (s[1] << 8))));
}

void CAudioBuffer::SignalAtLocked(uint32_t offset_from, uint32_t offset_to) {
  for (const AudioNotification& n : notifications_) {
    // The lower bound is exclusive and the upper inclusive, so consecutive steps do not signal an
    // offset twice. A step from byte 4 to 8 covers offsets 5 to 8.
    if (n.offset > offset_from && n.offset <= offset_to) {
      n.event->Set();
      ++mixer_->notifications_signalled_;
    }
  }
}

bool CAudioBuffer::StepLocked() {
  const uint32_t from = frame_ * format_.block_align;
  ++frame_;
  if (frame_ < frames_) {
    SignalAtLocked(from, frame_ * format_.block_align);
    return true;
  }
  if (looping_) {
    // Wrapping round: everything up to the end, and the start itself.
    SignalAtLocked(from, UINT32_MAX);
    frame_ = 0;
    // Offset 0 needs its own pass because the exclusive lower bound above can't match it.
    for (const AudioNotification& n : notifications_) {
      if (n.offset == 0) {
        n.event->Set();
        ++mixer_->notifications_signalled_;
      }
    }
    return true;
  }
  // Playing once to the end does not signal offset 0, although the cursor is rewound there for the
  // next Play.
  SignalAtLocked(from, frames_ * format_.block_align);
  playing_ = false;
  frame_ = 0;
  fraction_ = 0;
  return false;
}

void CAudioBuffer::MixLocked(float* accumulator, uint32_t frames, uint32_t output_rate) {
  const uint32_t rate = format_.samples_per_sec;
  const float inv_rate = 1.0f / static_cast<float>(output_rate);
  for (uint32_t i = 0; i < frames; ++i) {
    // The neighbour to blend towards: the last frame of a loop blends into frame 0 for a seamless
    // join, while that of a one-shot holds its own value.
    const uint32_t next = frame_ + 1 < frames_ ? frame_ + 1 : (looping_ ? 0 : frame_);
    const float t = static_cast<float>(fraction_) * inv_rate;
    if (gain_step_ != 0.0f) {
      gain_ += gain_step_;
      if ((gain_step_ > 0.0f && gain_ >= target_gain_) || (gain_step_ < 0.0f && gain_ <= target_gain_)) {
        gain_ = target_gain_;
        gain_step_ = 0.0f;
      }
    }
    for (int c = 0; c < 2; ++c) {
      const float a = SampleLocked(frame_, c);
      const float b = t > 0.0f ? SampleLocked(next, c) : a;
      accumulator[2 * i + c] += (a + (b - a) * t) * gain_;
    }
    // Integer counting avoids rounding drift. At 22050 Hz into 48000 the third output frame brings
    // the count to 66150, which steps one source frame and leaves 18150. A source faster than the
    // output can step several frames here, each signalling its notifications.
    fraction_ += rate;
    while (fraction_ >= output_rate) {
      fraction_ -= output_rate;
      // The buffer has just ended, so the rest of its share of the accumulator keeps what other
      // buffers added.
      if (!StepLocked()) return;
    }
  }
}

// ---------------------------------------------------------------------------
// CAudioMixer

std::shared_ptr<CAudioMixer> CAudioMixer::Make(uint32_t output_rate) {
  return std::shared_ptr<CAudioMixer>(new CAudioMixer(output_rate));
}

std::unique_ptr<CAudioBuffer> CAudioMixer::CreateBuffer(const PcmFormat& format, uint32_t bytes) {
  if (!IsPlayablePcmFormat(format)) return nullptr;
  if (bytes < format.block_align || bytes > kBufferSizeMax) return nullptr;
  // shared_from_this needs a mixer already owned by a shared_ptr, which Make ensures as the
  // constructor is private.
  std::unique_ptr<CAudioBuffer> buffer(new CAudioBuffer(shared_from_this(), format, bytes));
  std::lock_guard<std::mutex> guard(lock_);
  buffers_.push_back(buffer.get());
  return buffer;
}

void CAudioMixer::Render(int16_t* out, uint32_t frames) {
  std::lock_guard<std::mutex> guard(lock_);
  accumulator_.assign(static_cast<size_t>(frames) * 2, 0.0f);
  for (CAudioBuffer* buffer : buffers_) {
    if (buffer->playing_) buffer->MixLocked(accumulator_.data(), frames, output_rate_);
  }
  for (size_t i = 0; i < accumulator_.size(); ++i) {
    const float v = std::nearbyint(accumulator_[i]);
    // Clamping after the summing makes loud mixes clip instead of wrapping round: 30000 + 10000
    // gives 32767.
    out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
  }
}

std::vector<AudioBufferInfo> CAudioMixer::Buffers() const {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<AudioBufferInfo> infos;
  infos.reserve(buffers_.size());
  for (const CAudioBuffer* b : buffers_) {
    AudioBufferInfo info;
    info.format = b->format_;
    info.size = static_cast<uint32_t>(b->data_.size());
    info.position = b->frame_ * b->format_.block_align;
    info.volume = b->volume_;
    info.playing = b->playing_;
    info.looping = b->looping_;
    infos.push_back(info);
  }
  return infos;
}

uint64_t CAudioMixer::NotificationsSignalled() const {
  std::lock_guard<std::mutex> guard(lock_);
  return notifications_signalled_;
}
