#include "sound/ogg_stream.h"

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <system_error>

#include "platform/platform_clock.h"
#include "sound/sound_file.h"
#include "sound/sound_volume.h"

namespace {

struct FadeSpeed {
  int32_t step;
  int32_t interval_ms;
};

// Speeds 0..2 are the fades the scripts and screens ask for; 3 cuts a
// voice off within about 60 ms.
constexpr FadeSpeed kFadeSpeeds[4] = {{5, 33}, {2, 33}, {1, 33}, {15, 6}};

// Consecutive holes in the data after which the decoder counts as ended.
constexpr int kMaxDecodeHoles = 64;

// The idle wait of a worker round, real milliseconds.
constexpr uint32_t kIdleWaitMs = 8;

}  // namespace

COggStream::COggStream() : decoder_(std::make_unique<OggVorbis_File>()) {
  std::memset(decoder_.get(), 0, sizeof(OggVorbis_File));
}

COggStream::~COggStream() {
  Stop();
  if (worker_.joinable()) worker_.join();
  CloseDecoder();
  buffer_.reset();
}

int COggStream::Init(CAudioDevice* device) {
  if (device == nullptr) return -1;
  device_ = device;
  volume_.store(99.0f);
  return 0;
}

uint32_t COggStream::NowMs() const {
  IClock* clock = clock_.load();
  return clock != nullptr ? clock->NowMs() : 0;
}

void COggStream::CloseDecoder() {
  if (file_ != nullptr) {
    ov_clear(decoder_.get());  // closes the file too
    file_ = nullptr;
  }
}

bool COggStream::MakeBuffer(const vorbis_info* info) {
  format_ = PcmFormat();
  format_.format_tag = kWaveFormatPcm;
  format_.channels = static_cast<uint16_t>(info != nullptr ? info->channels : 2);
  format_.samples_per_sec = static_cast<uint32_t>(info != nullptr ? info->rate : 32000);
  format_.bits_per_sample = 16;
  format_.block_align = static_cast<uint16_t>(format_.channels * 2);
  format_.avg_bytes_per_sec = format_.block_align * format_.samples_per_sec;
  if (device_ == nullptr) return false;
  const uint64_t size = 2ull * format_.avg_bytes_per_sec;
  if (size == 0 || size > kBufferSizeMax) return false;
  buffer_ = device_->CreateBuffer(format_, static_cast<uint32_t>(size));
  if (!buffer_) return false;
  start_event_.Reset();
  half_event_.Reset();
  const uint32_t half = buffer_->Size() / 2;
  if (!buffer_->SetNotifications({{0, &start_event_}, {half, &half_event_}})) {
    buffer_.reset();
    return false;
  }
  buffer_->Silence(0, buffer_->Size());
  return true;
}

int COggStream::Open(const std::string& path) {
  if (state_.load() == 1) return -1;
  // Whatever an earlier stream left: its file (closed exactly once, by the
  // decoder) and its buffer.
  CloseDecoder();
  buffer_.reset();
  path_ = path;
  FILE* file = OpenSoundFile(path);
  if (file == nullptr) return -1;
  std::memset(decoder_.get(), 0, sizeof(OggVorbis_File));
  if (ov_open(file, decoder_.get(), nullptr, 0) != 0) {
    std::fclose(file);
    return -1;
  }
  file_ = file;
  file_name_ = SoundFileNameOf(path);
  decoded_since_seek_ = 0;
  if (!MakeBuffer(ov_info(decoder_.get(), -1))) {
    CloseDecoder();
    return -2;
  }
  return 0;
}

bool COggStream::Play(bool loop) {
  if (fading_.load() || state_.load() != 0 || file_ == nullptr || !buffer_) return false;
  // A worker that has published its end has nothing left to do but return.
  if (worker_.joinable()) worker_.join();
  loop_ = loop;
  attenuation_.store(0.0f);
  fade_progress_.store(0.0f);
  stop_requested_.store(false);
  data_ended_ = false;
  end_half_ = -1;
  buffer_->Stop();
  buffer_->SetPosition(0);
  buffer_->Silence(0, buffer_->Size());
  start_event_.Reset();
  half_event_.Reset();
  wake_event_.Reset();
  ended_event_.Reset();
  state_.store(1);
  try {
    worker_ = std::thread(&COggStream::ThreadProc, this);
  } catch (const std::system_error&) {
    SoundDebugOutput("Create Thread failed.\n");
    CloseDecoder();
    buffer_.reset();
    state_.store(0);
    return false;
  }
  if (started_event_.Wait(kHandshakeTimeoutMs) != WaitResult::kSignalled) {
    SoundDebugOutput("Create Thread timeout.\n");
  }
  started_event_.Reset();
  return true;
}

void COggStream::Stop() {
  if (state_.load() == 1) {
    stop_requested_.store(true);
    wake_event_.Set();
    const WaitResult result = ended_event_.Wait(kHandshakeTimeoutMs);
    if (result == WaitResult::kFailed) {
      SoundDebugOutput("Stop failed.\n");
      return;
    }
    ended_event_.Reset();
    if (state_.load() == 0 && worker_.joinable()) worker_.join();
    return;
  }
  if (file_ != nullptr) {
    CloseDecoder();
    attenuation_.store(-10000.0f);
    buffer_.reset();
  }
  fading_.store(false);
}

void COggStream::FadeOut(int speed) {
  if (fading_.load()) return;
  if (speed >= 0 && speed <= 3) {
    fade_step_.store(kFadeSpeeds[speed].step);
    fade_interval_.store(kFadeSpeeds[speed].interval_ms);
  }
  fade_progress_.store(0.0f);
  last_fade_step_time_.store(NowMs());
  fading_.store(true);
}

void COggStream::SetVolume(int percentage) {
  if (percentage < 0) percentage = 0;
  if (percentage > 99) percentage = 99;
  volume_.store(static_cast<float>(percentage + 1));
}

void COggStream::ApplyAttenuation(float attenuation) {
  attenuation_.store(attenuation);
  // Handed on as computed: a value below -10000 is refused and the buffer
  // keeps its last volume.
  buffer_->SetVolume(ToBufferVolume(attenuation));
}

void COggStream::RefillHalf(int half, std::vector<uint8_t>* work, uint32_t* pending) {
  const uint32_t length = buffer_->Size() / 2;
  const uint32_t offset = half == 0 ? 0 : length;
  if (data_ended_) {
    buffer_->Silence(offset, length);
    return;
  }
  uint8_t* bytes = work->data();
  int holes = 0;
  while (*pending <= length) {
    int bitstream = 0;
    const long got = ov_read(decoder_.get(), reinterpret_cast<char*>(bytes + *pending),
                             static_cast<int>(kDecodeRequestBytes), 0, 2, 1, &bitstream);
    if (got > 0) {
      *pending += static_cast<uint32_t>(got);
      decoded_since_seek_ += static_cast<uint64_t>(got);
      holes = 0;
      continue;
    }
    // A hole in the data: nothing to copy, read on.
    if (got == OV_HOLE && ++holes < kMaxDecodeHoles) continue;
    // The end of the file. A loop starts again from the beginning, unless
    // the last pass gave no sound at all (it would never give any).
    if (got == 0 && loop_ && decoded_since_seek_ > 0 && ov_time_seek(decoder_.get(), 0.0) == 0) {
      decoded_since_seek_ = 0;
      continue;
    }
    // End (or a broken stream): the data ends in this half.
    data_ended_ = true;
    end_half_ = half;
    std::memset(bytes + *pending, 0, length - *pending);
    *pending = length;
    break;
  }
  buffer_->Write(offset, bytes, length);
  if (*pending > length) {
    std::memmove(bytes, bytes + length, *pending - length);
    *pending -= length;
  } else {
    *pending = 0;
  }
}

void COggStream::ThreadProc() {
  const uint32_t half = buffer_->Size() / 2;
  // One half and the overshoot of one decode request.
  std::vector<uint8_t> work(half + kDecodeRequestBytes);
  uint32_t pending = 0;
  started_event_.Set();

  RefillHalf(0, &work, &pending);
  float applied_volume = volume_.load();
  ApplyAttenuation(SoundAttenuation(applied_volume, 0.0f));
  buffer_->Play(true);

  int taken = -1;  // a notification the last idle wait took
  for (;;) {
    const uint32_t round_time = NowMs();
    round_time_.store(round_time);
    if (stop_requested_.load()) {
      EndWorker(true, &work);
      return;
    }
    int event = taken;
    taken = -1;
    if (event < 0) event = WaitForAnyEvent({&start_event_, &half_event_}, 0);
    // The start notification: the second half has just played; the middle
    // one: the first half has.
    const int played_half = event == 0 ? 1 : (event == 1 ? 0 : -1);
    if (played_half >= 0 && data_ended_ && end_half_ == played_half) {
      EndWorker(false, &work);
      return;
    }
    if (fading_.load()) {
      const int32_t since = static_cast<int32_t>(round_time - last_fade_step_time_.load());
      if (since > fade_interval_.load()) {
        const float progress = fade_progress_.load();
        ApplyAttenuation(SoundAttenuation(volume_.load(), progress));
        fade_progress_.store(progress + static_cast<float>(fade_step_.load()));
        last_fade_step_time_.store(round_time);
        if (fade_progress_.load() > 99.0f) {
          EndWorker(true, &work);
          return;
        }
      }
    }
    if (played_half < 0) {
      const float volume = volume_.load();
      if (volume != applied_volume) {
        ApplyAttenuation(SoundAttenuation(volume, fade_progress_.load()));
        applied_volume = volume;
      }
      worker_rounds_.fetch_add(1);
      taken = WaitForAnyEvent({&start_event_, &half_event_, &wake_event_}, kIdleWaitMs);
      if (taken == 2) taken = -1;
      continue;
    }
    RefillHalf(played_half, &work, &pending);
    halves_filled_.fetch_add(1);
    worker_rounds_.fetch_add(1);
  }
}

void COggStream::EndWorker(bool faded, std::vector<uint8_t>* work) {
  buffer_->Stop();
  buffer_.reset();
  CloseDecoder();
  std::vector<uint8_t>().swap(*work);
  fading_.store(false);
  if (faded) attenuation_.store(-10000.0f);
  // Published last: from here on the main thread owns the stream again.
  state_.store(0);
  ended_event_.Set();
}
