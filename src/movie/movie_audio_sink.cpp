/*
 * Copies decoded PCM into a looping device buffer and turns the movement of its play cursor into a
 * running count of played bytes. Write, PlayedBytes and QueuedBytes first call AccountLocked, so
 * the gap between written_ and played_ is current when they use it. That gap is the queued sound,
 * and whatever the ring has beyond it is free. Offsets wrap at ring_bytes_, while the two 64-bit
 * counts run on until the next successful Start.
 */
#include "movie/movie_audio_sink.h"

#include <algorithm>

namespace {

// The ring holds about this much sound.
constexpr uint32_t kRingMs = 1000;

}  // namespace

CMovieAudioSink::CMovieAudioSink(CAudioDevice* device, int32_t buffer_volume)
    : device_(device), buffer_volume_(std::clamp(buffer_volume, kBufferVolumeMin, kBufferVolumeMax)) {}

CMovieAudioSink::~CMovieAudioSink() { Close(); }

bool CMovieAudioSink::Start(const MovieAudioFormat& format) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The old ring goes before the format is checked, so a refused format leaves no buffer and Write
  // then takes nothing.
  buffer_.reset();
  if (!device_ || format.bits_per_sample != 16 || format.channels < 1 || format.channels > 2 ||
      format.sample_rate <= 0) {
    return false;
  }
  PcmFormat pcm;
  pcm.format_tag = kWaveFormatPcm;
  pcm.channels = static_cast<uint16_t>(format.channels);
  pcm.samples_per_sec = static_cast<uint32_t>(format.sample_rate);
  pcm.bits_per_sample = 16;
  pcm.block_align = static_cast<uint16_t>(pcm.channels * 2);
  pcm.avg_bytes_per_sec = pcm.samples_per_sec * pcm.block_align;
  if (!IsPlayablePcmFormat(pcm)) return false;
  // For 44100 Hz stereo this gives 44100 frames of 4 bytes, a ring of 176400 bytes; rates below
  // 1024 Hz still get 1024 frames.
  const uint32_t frames = std::max<uint32_t>(pcm.samples_per_sec * kRingMs / 1000, 1024);
  buffer_ = device_->CreateBuffer(pcm, frames * pcm.block_align);
  if (!buffer_) return false;
  buffer_->SetVolume(buffer_volume_);
  ring_bytes_ = buffer_->Size();
  frame_bytes_ = pcm.block_align;
  write_pos_ = last_pos_ = 0;
  written_ = played_ = 0;
  playing_ = false;
  data_ended_ = false;
  return true;
}

void CMovieAudioSink::SilenceLocked(uint32_t from, uint32_t to) {
  // Equal offsets mean an empty range here, not the whole ring.
  if (from == to) return;
  if (from < to) {
    buffer_->Silence(from, to - from);
  } else {
    buffer_->Silence(from, ring_bytes_ - from);
    buffer_->Silence(0, to);
  }
}

void CMovieAudioSink::AccountLocked() {
  if (!buffer_ || !playing_) return;
  const uint32_t pos = buffer_->GetPosition();
  // Adding the ring size keeps the unsigned difference from going below zero: in a ring of 1000,
  // from 900 to 100 gives 200. Movement is known only modulo the ring, so looks must come less
  // than one lap apart.
  const uint64_t moved = (pos + ring_bytes_ - last_pos_) % ring_bytes_;
  const uint64_t queued = written_ - played_;
  if (moved < queued) {
    played_ += moved;
    SilenceLocked(last_pos_, pos);
    last_pos_ = pos;
    return;
  }
  // Everything written has been played and the cursor is into the silence
  // behind it: stop where the next data goes, so the clock holds still and
  // that data is heard as soon as it comes.
  played_ = written_;
  SilenceLocked(last_pos_, write_pos_);
  buffer_->Stop();
  buffer_->SetPosition(write_pos_);
  last_pos_ = write_pos_;
  playing_ = false;
}

size_t CMovieAudioSink::Write(const uint8_t* data, size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!buffer_ || !data || data_ended_) return 0;
  AccountLocked();
  const uint64_t queued = written_ - played_;
  const uint64_t free_bytes = ring_bytes_ > queued ? ring_bytes_ - queued : 0;
  uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(bytes, free_bytes));
  // Only whole sample frames go in, so the channels stay aligned: with 4-byte frames, 1003 free
  // bytes take 1000.
  n -= n % frame_bytes_;
  if (n == 0) return 0;
  const uint32_t first = std::min(n, ring_bytes_ - write_pos_);
  buffer_->Write(write_pos_, data, first);
  // The part that does not fit before the ring's end continues at offset 0.
  if (n > first) buffer_->Write(0, data + first, n - first);
  write_pos_ = (write_pos_ + n) % ring_bytes_;
  written_ += n;
  // The data is already in place when the cursor starts to move.
  if (!playing_) {
    buffer_->Play(true);
    playing_ = true;
  }
  return n;
}

void CMovieAudioSink::EndOfData() {
  std::lock_guard<std::mutex> lock(mutex_);
  // This only refuses further writes; sound already queued plays on and is still counted.
  data_ended_ = true;
}

uint64_t CMovieAudioSink::PlayedBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  AccountLocked();
  return played_;
}

void CMovieAudioSink::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (buffer_) {
    buffer_->Stop();
    buffer_.reset();
  }
  playing_ = false;
}

uint32_t CMovieAudioSink::RingBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ring_bytes_;
}

uint64_t CMovieAudioSink::WrittenBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

uint64_t CMovieAudioSink::QueuedBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  AccountLocked();
  return written_ - played_;
}

bool CMovieAudioSink::HasBuffer() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return buffer_ != nullptr;
}

bool CMovieAudioSink::DataEnded() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_ended_;
}
