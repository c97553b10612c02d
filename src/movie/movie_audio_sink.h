// Where a movie's sound goes: a looping ring buffer of the sound device,
// about a second long, in the movie's own PCM format, at the movie volume.
//
// The decoding thread writes PCM behind what is still queued (Write takes
// what fits and never waits); the main thread reads the play position
// (PlayedBytes), which is the movie's clock. Played bytes add up the play
// cursor's movement and never pass what was written. When the ring runs
// dry the buffer stops with its cursor where the next data goes, so the
// clock holds still and nothing old is heard again; the data the cursor
// has played is silenced behind it. The first Write (and the first after
// running dry) starts the buffer.
//
// Every method may be called from any thread (a mutex guards the state).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio_device.h"
#include "platform/movie_decoder.h"

class CMovieAudioSink : public IMovieAudioSink {
 public:
  // device: the sound device (not owned; null makes Start fail, so the
  // movie plays silent). buffer_volume: hundredths of a decibel, -10000..0.
  CMovieAudioSink(CAudioDevice* device, int32_t buffer_volume);
  ~CMovieAudioSink() override;
  CMovieAudioSink(const CMovieAudioSink&) = delete;
  CMovieAudioSink& operator=(const CMovieAudioSink&) = delete;

  // Makes the ring for the format (stopped, silent, at the volume). False
  // without a device or when the device refuses the format.
  bool Start(const MovieAudioFormat& format) override;
  size_t Write(const uint8_t* data, size_t bytes) override;
  void EndOfData() override;
  uint64_t PlayedBytes() override;

  // Stops the sound and releases the ring; the counts stay.
  void Close();

  // Diagnostics.
  uint32_t RingBytes() const;
  uint64_t WrittenBytes() const;
  // Written but not yet played, as of the last look at the cursor.
  uint64_t QueuedBytes();
  bool HasBuffer() const;
  bool DataEnded() const;

 private:
  // Moves the played count on by the cursor's movement since the last
  // look, silences what was played, and stops the buffer when it has run
  // past the data. Called with the mutex held.
  void AccountLocked();
  // Silences [from, to) of the ring, wrapping round its end.
  void SilenceLocked(uint32_t from, uint32_t to);

  CAudioDevice* device_;
  int32_t buffer_volume_;
  mutable std::mutex mutex_;
  std::unique_ptr<CAudioBuffer> buffer_;
  uint32_t ring_bytes_ = 0;
  uint32_t frame_bytes_ = 0;
  uint32_t write_pos_ = 0;  // ring offset of the next byte written
  uint32_t last_pos_ = 0;   // the cursor at the last look
  uint64_t written_ = 0;
  uint64_t played_ = 0;
  bool playing_ = false;
  bool data_ended_ = false;
};
