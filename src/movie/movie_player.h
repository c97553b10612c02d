// One playing MPEG-1 movie: the file is decoded on a thread of its own
// (CMovieDecoder), its pictures reach a pair of textures through the video
// renderer (CMovieTexture), and its sound plays on the sound device at the
// movie volume (CMovieAudioSink).
//
// Use (main thread only):
//   CMoviePlayer* player = new CMoviePlayer;
//   if (player->Open(device, "DATA\\1\\opening", percent, options) != MovieResult::kOk) {
//     delete player;  // its message box, if any, has been shown
//   } else {
//     player->GetTexCoordExtent(&u, &v);  // into the movie quad
//     player->Run();
//   }
//   each drawn frame:
//     CDynamicTexture* front = player->GetRenderer()->GetFrontTexture();
//     ... bind front->GetTexture() and draw the quad ...
//     if (player->CheckStatus() == -1) { delete player; ... }
//   deleting the player (any time) stops the picture and the sound at once.
//
// The movie's clock is its sound's play position. Without a sound device,
// or for a movie without sound, the movie plays silent on the engine clock
// (the program's, the fixed step in a headless run), so a run on a fixed step
// shows the same frame at the same step every time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "movie/movie_audio_sink.h"
#include "movie/movie_result.h"
#include "movie/movie_texture.h"
#include "platform/gfx_device.h"
#include "platform/movie_decoder.h"
#include "platform/platform_clock.h"

struct SettingsBlock;

// The percentage a movie plays at: the movie level of the settings through
// the table of effects, voices and movies.
int32_t MovieVolumePercent(const SettingsBlock& settings);

// The buffer volume of a movie percentage: p = clamp(percentage, 0, 99) + 1,
// then 2000 x ln(p / 100) truncated toward zero and clamped to -10000..0.
int32_t MovieBufferVolume(float percentage);

struct MoviePlayerOptions {
  // The engine clock; nullptr: the player's own (the real clock without one).
  IClock* clock = nullptr;
  // The sound device; nullptr plays silent.
  CAudioDevice* audio_device = nullptr;
};

class CMoviePlayer {
 public:
  // Nothing opened; extents 1.0.
  // clock: the engine clock when the options name none (not owned; nullptr:
  // the real clock).
  explicit CMoviePlayer(IClock* clock = nullptr);
  // Cleanup, then lets go of the device.
  ~CMoviePlayer();
  CMoviePlayer(const CMoviePlayer&) = delete;
  CMoviePlayer& operator=(const CMoviePlayer&) = delete;

  // Opens the movie at a game path ("DATA\1\opening", Shift-JIS, opened
  // through the game-path resolver) for the device, with the clock and the
  // sound device of the options (silent when there is none) at the given
  // percentage. kOk when it is ready to run. A failure shows its message
  // box (none for a file without video) and leaves nothing open.
  MovieResult Open(CGfxDevice* device, const std::string& path, float volume,
                   const MoviePlayerOptions& options);
  // Starts the movie. kNotReady when it is not open or already started, or
  // no decoding thread can be made; the movie then counts as ended.
  MovieResult Run();
  // Once per drawn frame, after the picture: -1 once the last frame has
  // been shown and the sound has played out (the movie is then stopped;
  // every later call gives -1 too), 0 otherwise.
  int CheckStatus();
  // The part of the textures the picture covers: video width / texture
  // width and video height / texture height (1.0 before Open).
  void GetTexCoordExtent(float* u, float* v) const;
  // kNullPointer for a null out; else the front texture as it was at the
  // end of Open (null when not open). The player keeps owning it: it lives
  // until Cleanup or the player's deletion.
  MovieResult GetTexture(CDynamicTexture** out) const;
  // Stops the movie and its sound at once and releases the decoder, the
  // sound buffer, the renderer and its textures.
  void Cleanup();

  // The renderer (null when not open).
  CMovieTexture* GetRenderer() { return renderer_.get(); }
  void GetVideoSize(int32_t* width, int32_t* height, int32_t* pitch) const;
  uint32_t GetTextureWidth() const { return texture_width_; }
  uint32_t GetTextureHeight() const { return texture_height_; }
  // The buffer volume the sound plays at (hundredths of a decibel).
  int32_t GetBufferVolume() const { return buffer_volume_; }
  // The sound's sink while the sound plays; null for a silent movie.
  CMovieAudioSink* GetAudioSink() { return decoder_ && decoder_->PlaysAudio() ? sink_.get() : nullptr; }

 private:
  CGfxDevice* device_ = nullptr;
  IClock* clock_ = nullptr;
  CDynamicTexture* texture_ = nullptr;
  std::unique_ptr<CMovieAudioSink> sink_;
  std::unique_ptr<CMovieDecoder> decoder_;
  std::unique_ptr<CMovieTexture> renderer_;
  int32_t video_width_ = 0;
  int32_t video_height_ = 0;
  int32_t source_pitch_ = 0;
  float u_extent_ = 1.0f;
  float v_extent_ = 1.0f;
  uint32_t texture_width_ = 0;
  uint32_t texture_height_ = 0;
  int32_t buffer_volume_ = 0;
  bool running_ = false;
  bool ended_ = false;
};
