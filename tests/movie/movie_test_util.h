// Shared pieces of the movie tests: a temporary game directory made the
// current one, generated movies in it, and captured message boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "movie/movie_opener.h"
#include "movie/movie_player.h"
#include "platform/message_box.h"
#include "platform/movie_encoder.h"
#include "platform/platform_clock.h"
#include "temp_dir.h"
#include "wait_until.h"

// Every message box shown while the object lives.
class CapturedBoxes {
 public:
  struct Box {
    std::string caption;
    std::string text;
    MessageBoxIcon icon;
  };
  CapturedBoxes() {
    SetMessageBoxSink([this](const std::string& c, const std::string& t, MessageBoxIcon i) {
      boxes.push_back({c, t, i});
    });
  }
  ~CapturedBoxes() { SetMessageBoxSink(nullptr); }
  std::vector<Box> boxes;
};

// Opens as the game's opener does, with the movie's sound on the given
// sound device (none: silent), and keeps what was asked for.
class RecordingOpener : public IMovieOpener {
 public:
  explicit RecordingOpener(CAudioDevice* sound = nullptr) : sound_(sound) {}
  MovieResult Open(CMoviePlayer* player, CGfxDevice* device, const std::string& path, float percent) override {
    paths.push_back(path);
    percents.push_back(percent);
    MoviePlayerOptions options;
    options.audio_device = sound_;
    return player->Open(device, path, percent, options);
  }
  std::vector<std::string> paths;
  std::vector<float> percents;

 private:
  CAudioDevice* sound_;
};

// A fresh game directory, current for the life of the object.
class MovieGameDir {
 public:
  MovieGameDir() : chdir_(dir_.path()) {}
  // Encodes a movie at a game-relative path ("/" separated here).
  void Encode(const std::string& relative, const MovieEncodeOptions& options) {
    std::string error;
    std::string path = dir_ / relative;
    dir_.Write(relative, "");  // makes the folders
    EXPECT_TRUE(EncodeMovie(path, options, &error)) << error;
  }
  std::string Write(const std::string& relative, const std::string& bytes) { return dir_.Write(relative, bytes); }
  std::string Path(const std::string& relative) const { return dir_ / relative; }

 private:
  TempDir dir_;
  ScopedChdir chdir_;
};

// A movie of solid pictures: frame n is grey at level 20 + 4n, so a pixel
// tells which frame is shown.
inline MovieEncodeOptions NumberedMovie(int32_t width, int32_t height, int32_t frames) {
  MovieEncodeOptions o;
  o.width = width;
  o.height = height;
  o.fps = 25;
  o.frame_count = frames;
  o.fill_picture = [width, height](int32_t n, uint8_t* rgb, int32_t pitch) {
    const uint8_t level = static_cast<uint8_t>(20 + 4 * n);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < 3 * width; ++x) rgb[static_cast<size_t>(y) * pitch + x] = level;
    }
  };
  return o;
}

inline int FrameNumberOfLevel(int level) { return (level - 20 + 2) / 4; }

// Top half red, bottom half blue.
inline MovieEncodeOptions RedOverBlueMovie(int32_t width, int32_t height, int32_t frames) {
  MovieEncodeOptions o;
  o.width = width;
  o.height = height;
  o.frame_count = frames;
  o.audio = false;
  o.fill_picture = [width, height](int32_t, uint8_t* rgb, int32_t pitch) {
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        uint8_t* px = rgb + static_cast<size_t>(y) * pitch + 3 * x;
        const bool top = y < height / 2;
        px[0] = top ? 255 : 0;
        px[1] = 0;
        px[2] = top ? 0 : 255;
      }
    }
  };
  return o;
}
