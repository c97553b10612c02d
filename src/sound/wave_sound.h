// The whole-file WAV player of the effects and the interface sounds: the
// file is read completely, its sample data copied into one buffer of
// exactly that size, played once or looped, scaled by a relative level
// and faded out in a short-lived thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_device.h"
#include "platform/platform_clock.h"
#include "platform/sync_event.h"

// The two chunks of a WAV file, found by scanning for their tags rather
// than walking the chunk list: the first "fmt " in the file, then the first
// "data" at or after the end of the format chunk's size field. Of the
// format only the channel count, the rate and the bits per sample are
// kept; the result is always PCM (bits 0 become 16). False when a tag is
// missing or a chunk runs past the end of the bytes.
struct WaveFileData {
  PcmFormat format;
  uint32_t data_offset = 0;
  uint32_t data_size = 0;
};
bool ParseWaveFile(const uint8_t* bytes, size_t size, WaveFileData* out);

class CWaveSound {
 public:
  static constexpr uint32_t kFadeStopTimeoutMs = 2000;

  CWaveSound();
  ~CWaveSound();
  CWaveSound(const CWaveSound&) = delete;
  CWaveSound& operator=(const CWaveSound&) = delete;

  void SetDevice(CAudioDevice* device) { device_ = device; }
  // The clock the fades step on (not owned; it must outlive its use).
  // Without one a fade never steps.
  void SetClock(IClock* clock) { clock_.store(clock); }
  // True when the buffer holds the sound. A missing, unreadable or damaged
  // file keeps the previous sound; a buffer the device refuses leaves
  // nothing loaded.
  bool Load(const std::string& path);
  // False when nothing is loaded; else plays from the start at the full
  // relative level.
  bool Play(bool loop);
  // False when nothing is loaded; else stops the sound and any fade.
  bool Stop();
  // Stops the sound and forgets it: nothing is loaded afterwards and the
  // file name is "".
  void Unload();
  // Loaded and started; a one-shot sound that has played to its end still
  // counts as playing until it is stopped, played again or faded.
  bool IsPlaying() const { return loaded_.load() && playing_.load(); }
  // p = clamp(percentage, 0, 98) + 1; a playing sound takes it at once.
  void SetVolume(int percentage);
  // The script's relative level 0..100 (0 silent); lasts until Play.
  void SetLevel(int level);
  // speed 0 (fast), 1, 2 (slow); another speed keeps the previous step.
  void FadeOut(int speed);
  // The loaded path, or "" when nothing is loaded.
  std::string GetFileName() const { return loaded_.load() ? file_name_ : std::string(); }

  // Diagnostics for tests: fade-thread checks made since construction.
  uint32_t FadeRounds() const { return fade_rounds_.load(); }
  float Volume() const { return volume_.load(); }

 private:
  void FadeThreadProc();
  void JoinFadeThread();
  // Milliseconds on the clock, 0 without one.
  uint32_t NowMs() const;

  std::unique_ptr<CAudioBuffer> buffer_;
  PcmFormat format_;
  std::thread fade_thread_;
  std::string file_name_;
  std::atomic<float> volume_{0.0f};
  CAudioDevice* device_ = nullptr;
  std::atomic<IClock*> clock_{nullptr};
  std::atomic<bool> playing_{false};
  std::atomic<bool> loaded_{false};
  std::atomic<float> attenuation_{0.0f};
  std::atomic<float> fade_progress_{0.0f};
  std::atomic<int32_t> fade_step_{0};
  std::atomic<int32_t> fade_state_{0};
  std::atomic<bool> fade_run_{false};
  CSyncEvent fade_ended_event_{true};
  CSyncEvent wake_event_{false};
  std::atomic<uint32_t> fade_rounds_{0};
};
