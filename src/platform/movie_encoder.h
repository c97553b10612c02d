// Writing short MPEG-1 movies from generated pictures and sound: MPEG-1
// video and MPEG-1 Layer II audio in an MPEG-1 system stream, the format
// the engine plays. Used by the tests, the benchmarks and the sample game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct MovieEncodeOptions {
  // The picture; without it the file holds sound only.
  bool video = true;
  // A bare MPEG-1 video stream instead of a system stream (picture only:
  // the sound is left out).
  bool elementary = false;
  int32_t width = 320;
  int32_t height = 240;
  // Frames per second: one of the MPEG-1 rates 24, 25, 30, 50 or 60.
  int32_t fps = 25;
  int32_t frame_count = 50;
  int32_t video_kbps = 1500;
  // Fills picture number `frame`: height rows from the top, each of width
  // pixels of three bytes R, G, B, rows pitch bytes apart. Without it the
  // pictures are black.
  std::function<void(int32_t frame, uint8_t* rgb, int32_t pitch)> fill_picture;

  // The sound; without it the file holds the picture only.
  bool audio = true;
  int32_t sample_rate = 44100;  // 32000, 44100 or 48000 (or 16000, 22050, 24000)
  int32_t channels = 2;         // 1 or 2
  int32_t audio_kbps = 128;
  // Length of the sound in milliseconds; -1: as long as the picture (one
  // second when there is no picture).
  int32_t audio_ms = -1;
  // Fills `count` interleaved sample frames from sample frame `first` on.
  // Without it the sound is a 440 Hz tone.
  std::function<void(int64_t first, int16_t* samples, int32_t count)> fill_sound;
};

// A sine tone of hz at amplitude (of 32767) for every channel, for
// MovieEncodeOptions::fill_sound.
std::function<void(int64_t, int16_t*, int32_t)> MovieTone(double hz, int32_t sample_rate,
                                                        int32_t channels, int32_t amplitude = 8000);

// Encodes a movie into bytes. False with a message in error on failure.
bool EncodeMovieToMemory(const MovieEncodeOptions& options, std::vector<uint8_t>* bytes,
                         std::string* error);
// Encodes a movie into the file path (written atomically: a temporary file
// beside it, renamed when complete).
bool EncodeMovie(const std::string& path, const MovieEncodeOptions& options, std::string* error);
