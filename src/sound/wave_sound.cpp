/*
 * Loads a WAV file into one device buffer, then plays, scales and fades it. The calling thread and
 * the fade thread share the buffer and a set of atomics: fade_state_ 1 marks a fade under way,
 * fade_run_ keeps the thread looping, and fade_progress_ grows from 0 towards 100 as the sound
 * gets quieter. The thread must be gone before the buffer is replaced or dropped, so Load, Unload
 * and the destructor call Stop and then JoinFadeThread.
 */
#include "sound/wave_sound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/platform_clock.h"
#include "sound/sound_file.h"
#include "sound/sound_volume.h"

namespace {

// Attempts at taking the size and at reading the whole file.
constexpr int kFileAttempts = 10;
// A fade step comes when more than this many milliseconds have passed.
constexpr int32_t kFadeStepMs = 32;
// The fade thread's wait between checks, real milliseconds.
constexpr uint32_t kFadeCheckMs = 8;

// Built byte by byte, so alignment and host byte order do not matter: 44 AC (hex) reads as 0xAC44
// = 44100.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Offset of the first tag at or after from, or size when there is none.
size_t FindTag(const uint8_t* bytes, size_t size, size_t from, const char* tag) {
  if (size < 4) return size;
  for (size_t i = from; i + 4 <= size; ++i) {
    if (std::memcmp(bytes + i, tag, 4) == 0) return i;
  }
  return size;
}

// Retries a failed seek or short read from the start of the file. An empty file counts as a
// failure, and a failed read leaves out empty.
bool ReadWholeSoundFile(FILE* file, std::vector<uint8_t>* out) {
  long size = 0;
  for (int attempt = 0; attempt < kFileAttempts && size <= 0; ++attempt) {
    if (std::fseek(file, 0, SEEK_END) != 0) continue;
    size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
  }
  if (size <= 0) return false;
  out->assign(static_cast<size_t>(size) + 1, 0);
  for (int attempt = 0; attempt < kFileAttempts; ++attempt) {
    if (std::fseek(file, 0, SEEK_SET) != 0) continue;
    if (std::fread(out->data(), 1, static_cast<size_t>(size), file) == static_cast<size_t>(size)) {
      out->resize(static_cast<size_t>(size));
      return true;
    }
  }
  out->clear();
  return false;
}

}  // namespace

bool ParseWaveFile(const uint8_t* bytes, size_t size, WaveFileData* out) {
  const size_t fmt = FindTag(bytes, size, 0, "fmt ");
  // This also catches a missing tag, since FindTag then returns size.
  if (fmt + 8 > size) return false;
  const uint32_t chunk_size = Le32(bytes + fmt + 4);
  const size_t kept = std::min<uint32_t>(chunk_size, 18);
  // Subtracting from size cannot wrap after the check above, whereas adding a huge chunk size to
  // an offset could.
  if (kept > size - (fmt + 8)) return false;
  // Zeroed first, so fields beyond a short chunk read as 0: a 14-byte chunk has no bit depth and
  // ends up as 16 bits.
  uint8_t record[18] = {};
  std::memcpy(record, bytes + fmt + 8, kept);

  const size_t data = FindTag(bytes, size, fmt + 8, "data");
  if (data + 8 > size) return false;
  const uint32_t data_size = Le32(bytes + data + 4);
  if (data_size > size - (data + 8)) return false;

  PcmFormat format;
  format.format_tag = kWaveFormatPcm;
  format.channels = Le16(record + 2);
  format.samples_per_sec = Le32(record + 4);
  format.bits_per_sample = Le16(record + 14);
  if (format.bits_per_sample == 0) format.bits_per_sample = 16;
  // The block size and byte rate are recomputed, not taken from the file: 16-bit stereo at 44100
  // gives 4 and 176400.
  format.block_align = static_cast<uint16_t>(format.bits_per_sample / 8 * format.channels);
  format.avg_bytes_per_sec = format.block_align * format.samples_per_sec;
  out->format = format;
  out->data_offset = static_cast<uint32_t>(data + 8);
  out->data_size = data_size;
  return true;
}

CWaveSound::CWaveSound() = default;

CWaveSound::~CWaveSound() {
  Stop();
  fade_run_.store(false);
  wake_event_.Set();
  JoinFadeThread();
  buffer_.reset();
}

void CWaveSound::JoinFadeThread() {
  // Assigning to or destroying a std::thread that is still joinable ends the program, so even a
  // finished thread has to be joined.
  if (fade_thread_.joinable()) fade_thread_.join();
}

bool CWaveSound::Load(const std::string& path) {
  if (device_ == nullptr) return false;
  Stop();
  JoinFadeThread();
  FILE* file = OpenSoundFile(path);
  if (file == nullptr) return false;
  std::vector<uint8_t> bytes;
  const bool read = ReadWholeSoundFile(file, &bytes);
  std::fclose(file);
  WaveFileData wave;
  // Up to here the old buffer is untouched, so a bad file costs only the playback that Stop ended.
  if (!read || !ParseWaveFile(bytes.data(), bytes.size(), &wave)) return false;

  buffer_.reset();
  buffer_ = device_->CreateBuffer(wave.format, wave.data_size);
  if (!buffer_) {
    loaded_.store(false);
    return false;
  }
  format_ = wave.format;
  buffer_->Write(0, bytes.data() + wave.data_offset, wave.data_size);
  buffer_->SetVolume(kBufferVolumeMax);
  loaded_.store(true);
  file_name_ = path;
  return true;
}

bool CWaveSound::Play(bool loop) {
  if (!loaded_.load()) return false;
  // Ends a running fade first, so that its thread does not go on lowering the volume of the new
  // playback.
  Stop();
  if (!buffer_->SetPosition(0)) return false;
  buffer_->Stop();
  // The volume first, so that the sound starts at it.
  buffer_->SetVolume(ToClampedBufferVolume(SoundAttenuation(volume_.load())));
  buffer_->Play(loop);
  fade_progress_.store(0.0f);
  playing_.store(true);
  fade_state_.store(0);
  return true;
}

bool CWaveSound::Stop() {
  if (!loaded_.load()) return false;
  if (playing_.load() && fade_state_.load() == 1) {
    // If the thread is already past its loop test, a step it takes now finds the fade complete
    // instead of setting another volume.
    fade_progress_.store(100.0f);
    if (fade_run_.load()) {
      fade_run_.store(false);
      // Cuts short the thread's wait between checks.
      wake_event_.Set();
      // On a timeout the thread stays joinable, and a later JoinFadeThread collects it.
      const WaitResult result = fade_ended_event_.Wait(kFadeStopTimeoutMs);
      if (result == WaitResult::kFailed) {
        SoundDebugOutput("Stop failed.\n");
      } else {
        fade_ended_event_.Reset();
        // Signalled: the thread has nothing left to do but return.
        if (result == WaitResult::kSignalled) JoinFadeThread();
      }
    }
    buffer_->Stop();
    playing_.store(false);
    fade_state_.store(0);
  } else {
    buffer_->Stop();
    playing_.store(false);
  }
  return true;
}

void CWaveSound::Unload() {
  Stop();
  JoinFadeThread();
  loaded_.store(false);
  playing_.store(false);
  buffer_.reset();
  file_name_.clear();
}

void CWaveSound::SetVolume(int percentage) {
  percentage = std::clamp(percentage, 0, 98);
  volume_.store(static_cast<float>(percentage + 1));
  if (loaded_.load() && playing_.load()) {
    buffer_->SetVolume(ToBufferVolume(SoundAttenuation(volume_.load())));
  }
}

void CWaveSound::SetLevel(int level) {
  level = std::clamp(level, 0, 100);
  if (!loaded_.load()) return;
  const float progress = static_cast<float>(100 - level);
  fade_progress_.store(progress);
  // Level 0 needs its own case: progress 100 makes the factor 0, and the buffer would refuse that
  // value and stay audible. Level 50 at p = 99 gives 2000 x ln(0.495), about -1406.
  buffer_->SetVolume(level == 0 ? kBufferVolumeMin
                                : ToBufferVolume(SoundAttenuation(volume_.load(), progress)));
}

void CWaveSound::FadeOut(int speed) {
  // A fade already under way keeps its speed; a second call changes nothing.
  if (!playing_.load() || fade_state_.load() != 0) return;
  // Progress added per step. A fade starts from the current progress, so after SetLevel(40) it
  // begins at 60.
  static constexpr int32_t kSteps[3] = {8, 3, 1};
  if (speed >= 0 && speed <= 2) fade_step_.store(kSteps[speed]);
  // The last fade thread has ended (or is about to): it is joined first.
  JoinFadeThread();
  // State and events are set before the thread exists: it tests fade_run_ at once, and an old
  // ended signal would let Stop return from its wait too early.
  fade_state_.store(1);
  fade_run_.store(true);
  fade_ended_event_.Reset();
  wake_event_.Reset();
  try {
    fade_thread_ = std::thread(&CWaveSound::FadeThreadProc, this);
  } catch (const std::system_error&) {
    SoundDebugOutput("Create Thread failed.\n");
    // Back to no fade: the sound plays on, and a later FadeOut can try again.
    fade_state_.store(0);
    fade_run_.store(false);
  }
}

uint32_t CWaveSound::NowMs() const {
  IClock* clock = clock_.load();
  return clock != nullptr ? clock->NowMs() : 0;
}

void CWaveSound::FadeThreadProc() {
  uint32_t last_step = NowMs();
  while (fade_run_.load()) {
    const uint32_t now = NowMs();
    // The unsigned difference survives the clock's wrap: from 0xFFFFFFF0 to 0x14 is 36 ms, which
    // is a step.
    if (static_cast<int32_t>(now - last_step) > kFadeStepMs) {
      const float progress = fade_progress_.load();
      // At 8 per step from 0, the volumes for 0, 8, ... 96 are set in 13 steps; the 14th finds 104
      // and stops the sound.
      if (fade_state_.load() == 1 && progress > 99.0f) {
        buffer_->Stop();
        fade_state_.store(0);
        attenuation_.store(-10000.0f);
        playing_.store(false);
        fade_run_.store(false);
        fade_rounds_.fetch_add(1);
        // Signalled last, when the buffer and flags are settled, because Stop may be waiting for
        // it.
        fade_ended_event_.Set();
        return;
      }
      if (fade_state_.load() == 1) {
        attenuation_.store(SoundAttenuation(volume_.load(), progress));
        fade_progress_.store(progress + static_cast<float>(fade_step_.load()));
      } else {
        fade_run_.store(false);
      }
      // Handed on as computed: a value below -10000 is refused.
      buffer_->SetVolume(ToBufferVolume(attenuation_.load()));
      last_step = now;
    }
    fade_rounds_.fetch_add(1);
    wake_event_.Wait(kFadeCheckMs);
  }
  // The exit taken when Stop clears fade_run_; without this signal Stop would wait its full 2000
  // ms.
  fade_ended_event_.Set();
}
