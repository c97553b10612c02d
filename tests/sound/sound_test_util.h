// Shared pieces of the sound tests: a clock the test moves, a temporary
// game directory, generated tones and their Ogg Vorbis encoding.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "ogg_writer.h"
#include "platform/platform_clock.h"
#include "wait_until.h"

// Milliseconds that only move when the test moves them; readable from the
// players' threads.
class CManualClock : public IClock {
 public:
  uint32_t NowMs() override { return now_.load(); }
  void SleepMs(uint32_t) override { std::this_thread::yield(); }
  void Advance(uint32_t ms) { now_.fetch_add(ms); }

 private:
  std::atomic<uint32_t> now_{1000};
};

// A fresh directory made the current (game) directory; removed at the end.
class ScopedGameDir {
 public:
  ScopedGameDir() {
    char pattern[] = "/tmp/adv_sound_XXXXXX";
    const char* made = mkdtemp(pattern);
    dir_ = made != nullptr ? made : "";
    char here[4096];
    if (getcwd(here, sizeof(here)) != nullptr) previous_ = here;
    if (!dir_.empty() && chdir(dir_.c_str()) != 0) dir_.clear();
  }
  ~ScopedGameDir() {
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) return;
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  const std::string& Dir() const { return dir_; }

  // Writes a file below the game directory ("/"-separated), making its
  // folders.
  bool Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    const std::filesystem::path path = std::filesystem::path(dir_) / relative;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
  }

 private:
  std::string dir_;
  std::string previous_;
};

// Interleaved 16-bit frames of a tone whose pitch and loudness change over
// the clip, so that any gap, repeat or shift in playback shows.
inline std::vector<int16_t> MakeTone(size_t frames, int channels, int rate) {
  std::vector<int16_t> out(frames * channels);
  const double kPi = 3.14159265358979323846;
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double envelope = 0.3 + 0.2 * std::sin(2 * kPi * 3.0 * t);
    for (int c = 0; c < channels; ++c) {
      const double f = 330.0 + 110.0 * c + 200.0 * t;
      out[i * channels + c] = static_cast<int16_t>(20000.0 * envelope * std::sin(2 * kPi * f * t));
    }
  }
  return out;
}

inline std::vector<uint8_t> EncodeTone(size_t frames, int channels, int rate) {
  const std::vector<int16_t> pcm = MakeTone(frames, channels, rate);
  std::vector<uint8_t> ogg;
  EncodeOggVorbis(pcm.data(), frames, channels, rate, 0.4f, &ogg);
  return ogg;
}

// Everything a file decodes to, interleaved 16-bit.
inline std::vector<int16_t> DecodeOggFile(const std::string& path) {
  std::vector<int16_t> out;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return out;
  char chunk[4096];
  int bitstream = 0;
  long got;
  while ((got = ov_read(&vf, chunk, sizeof(chunk), 0, 2, 1, &bitstream)) > 0) {
    const int16_t* s = reinterpret_cast<const int16_t*>(chunk);
    out.insert(out.end(), s, s + got / 2);
  }
  ov_clear(&vf);
  return out;
}
