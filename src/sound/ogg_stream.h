// The streamed Ogg Vorbis player of the music and the voices. The file
// stays open while it plays; a worker thread decodes it in 4096-byte
// requests into a two-second looping buffer, refilling one half while the
// other plays, and runs the fade-outs and volume changes.
//
// The main thread calls every method; the worker owns the file, the
// decoder and the buffer while the state is 1 (playing) and gives them
// back only after it has closed and released them all.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_device.h"
#include "platform/platform_clock.h"
#include "platform/sync_event.h"

struct OggVorbis_File;
struct vorbis_info;

class COggStream {
 public:
  // Milliseconds the main thread waits for the worker to start or to end.
  static constexpr uint32_t kHandshakeTimeoutMs = 2000;
  // Bytes asked of the decoder per request.
  static constexpr uint32_t kDecodeRequestBytes = 4096;

  COggStream();
  ~COggStream();
  COggStream(const COggStream&) = delete;
  COggStream& operator=(const COggStream&) = delete;

  // -1 when device is null; otherwise keeps it (not owned), drops no
  // buffer, sets the volume to p = 99 and returns 0.
  int Init(CAudioDevice* device);
  // The clock the fades step on (not owned; it must outlive its use).
  // Without one a fade never steps.
  void SetClock(IClock* clock) { clock_.store(clock); }
  // 0: the file is open and a buffer is ready. -1: the stream is playing,
  // or the file cannot be opened or is not Ogg Vorbis. -2: no buffer could
  // be made (no device, or a format the device refuses).
  int Open(const std::string& path);
  // Starts the worker. False while fading or playing, without an open
  // file, or when the thread cannot be started (the stream is idle then).
  bool Play(bool loop);
  // Playing: asks the worker to end and waits up to 2000 ms for it. Not
  // playing: closes the file and drops the buffer. Clears the fading flag.
  void Stop();
  // speed 0..3: a fade-out that ends in a stop; nothing while a fade is in
  // progress. Also on a stream that is not playing, which then refuses
  // Play until Stop.
  void FadeOut(int speed);
  bool IsPlaying() const { return state_.load() != 0; }
  // p = clamp(percentage, 0, 99) + 1; a playing stream applies it at its
  // next worker round.
  void SetVolume(int percentage);
  // The part of the last opened path after its last backslash; kept after
  // the stream stops.
  const std::string& GetFileName() const { return file_name_; }

  // Diagnostics for tests: worker rounds finished and halves refilled
  // since construction.
  uint32_t WorkerRounds() const { return worker_rounds_.load(); }
  uint32_t HalvesFilled() const { return halves_filled_.load(); }
  float Volume() const { return volume_.load(); }

 private:
  void ThreadProc();
  // Decodes (or silences) one half of the ring. Worker thread.
  void RefillHalf(int half, std::vector<uint8_t>* work, uint32_t* pending);
  void ApplyAttenuation(float attenuation);
  // The worker's end, after the data played out or through a fade or a
  // stop: releases everything, then sets the state to 0 and signals the
  // ended event.
  void EndWorker(bool faded, std::vector<uint8_t>* work);
  void CloseDecoder();
  bool MakeBuffer(const vorbis_info* info);

  // Milliseconds on the clock, 0 without one.
  uint32_t NowMs() const;

  CAudioDevice* device_ = nullptr;
  std::atomic<IClock*> clock_{nullptr};
  PcmFormat format_;
  std::unique_ptr<CAudioBuffer> buffer_;
  std::thread worker_;
  CSyncEvent start_event_{false};
  CSyncEvent half_event_{false};
  CSyncEvent wake_event_{false};
  bool loop_ = false;
  std::atomic<int32_t> state_{0};
  FILE* file_ = nullptr;
  std::unique_ptr<OggVorbis_File> decoder_;  // vorbisfile's state of the open file
  CSyncEvent started_event_{true};
  CSyncEvent ended_event_{true};
  std::string path_;
  std::string file_name_;
  std::atomic<float> attenuation_{0.0f};
  std::atomic<float> fade_progress_{0.0f};
  std::atomic<int32_t> fade_step_{0};
  std::atomic<int32_t> fade_interval_{0};
  std::atomic<bool> fading_{false};
  std::atomic<bool> stop_requested_{false};
  std::atomic<float> volume_{0.0f};
  std::atomic<uint32_t> round_time_{0};
  std::atomic<uint32_t> last_fade_step_time_{0};
  // Worker state of the current playback.
  bool data_ended_ = false;
  int end_half_ = -1;
  uint64_t decoded_since_seek_ = 0;
  std::atomic<uint32_t> worker_rounds_{0};
  std::atomic<uint32_t> halves_filled_{0};
};
