#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/settings.h"
#include "movie/movie_opener.h"
#include "movie/movie_player.h"
#include "movie_test_util.h"
#include "movie_timing.h"
#include "platform/audio_device.h"
#include "resources/offscreen_scene.h"
#include "resources/sprite.h"
#include "sound/sound_device.h"
#include "sound/sound_volume.h"

namespace {

class MoviePlayerTest : public OffscreenScene {
 protected:
  // Draws the front texture over the whole screen the way the movie quad
  // maps it (the top of the screen from the row at the v extent) and
  // reads the screen back.
  std::vector<uint32_t> DrawFull(CMoviePlayer& player, CDynamicTexture* front) {
    float u = 0, v = 0;
    player.GetTexCoordExtent(&u, &v);
    CSprite sprite;
    sprite.Init(0, 0, kScreenWidth, kScreenHeight, 0.0f, v, u, 0.0f, front);
    EXPECT_TRUE(sprite.Draw(device_.get(), 0, 0, kScreenWidth, kScreenHeight));
    return Read();
  }

  MovieGameDir game_;
};

TEST_F(MoviePlayerTest, AMoviePlaysToItsEndHeadlesslyShowingEveryFrameAtItsStep) {
  // 50 frames at 25 a second with sound, but no sound device: the movie
  // runs silent on the engine's fixed step.
  game_.Encode("DATA/1/opening", NumberedMovie(160, 120, 50));
  const std::vector<int64_t> pts = ReferencePts(game_.Path("DATA/1/opening"));
  ASSERT_EQ(pts.size(), 50u);

  CFixedStepClock clock(40, 5000);
  MoviePlayerOptions options;
  options.clock = &clock;
  CMoviePlayer player;
  float u = 0, v = 0;
  player.GetTexCoordExtent(&u, &v);
  EXPECT_EQ(u, 1.0f);
  EXPECT_EQ(v, 1.0f);
  ASSERT_EQ(player.Open(device_.get(), "data\\1\\OPENING", 98, options), MovieResult::kOk);
  EXPECT_EQ(player.GetAudioSink(), nullptr);
  player.GetTexCoordExtent(&u, &v);
  EXPECT_FLOAT_EQ(u, 160.0f / 256.0f);
  EXPECT_FLOAT_EQ(v, 120.0f / 128.0f);
  EXPECT_EQ(player.GetTextureWidth(), 256u);
  EXPECT_EQ(player.GetTextureHeight(), 128u);
  int32_t w, h, pitch;
  player.GetVideoSize(&w, &h, &pitch);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 120);
  EXPECT_EQ(pitch, 480);
  CDynamicTexture* opened_texture = nullptr;
  ASSERT_EQ(player.GetTexture(&opened_texture), MovieResult::kOk);
  ASSERT_NE(opened_texture, nullptr);
  EXPECT_EQ(opened_texture, player.GetRenderer()->FrontTexture());
  EXPECT_EQ(player.GetTexture(nullptr), MovieResult::kNullPointer);
  EXPECT_EQ(player.CheckStatus(), 0);  // not running yet

  ASSERT_EQ(player.Run(), MovieResult::kOk);
  EXPECT_EQ(player.Run(), MovieResult::kNotReady);
  CMovieTexture* renderer = player.GetRenderer();
  const int64_t end_ms = pts.back() + 40;
  int step = 0;
  for (; step < 200; ++step) {
    const int64_t t = static_cast<int64_t>(step) * 40;
    CDynamicTexture* front = renderer->GetFrontTexture();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(renderer->GetFrontTexture(), front);  // one step per drawn frame
    // The newest frame due by now is in front (the first one at once; the
    // sound may start a little before the picture), each uploaded once.
    const int64_t due = DueFrame(pts, t);
    EXPECT_EQ(renderer->RenderedFrames(), due + 1) << "at " << t;
    if (step == 0 || step == 25 || step == 49) {
      const std::vector<uint32_t> pixels = DrawFull(player, front);
      const int level = static_cast<int>((At(pixels, 400, 300) >> 8) & 0xFF);
      EXPECT_EQ(FrameNumberOfLevel(level), due) << "level " << level;
    }
    if (player.CheckStatus() == -1) break;
    clock.AdvanceFrame();
  }
  // Ended at the first step at or past the end of the last frame.
  EXPECT_GE(step * 40, end_ms);
  EXPECT_LT(step * 40, end_ms + 40);
  EXPECT_EQ(renderer->RenderedFrames(), 50);
  EXPECT_EQ(player.CheckStatus(), -1);
  EXPECT_EQ(player.Run(), MovieResult::kNotReady);
  EXPECT_NE(renderer->GetFrontTexture(), nullptr);  // the last picture stays drawable
}

TEST_F(MoviePlayerTest, TheBottomUpFrameAppearsUprightThroughTheFlippedQuad) {
  struct Case {
    int32_t width, height;
  };
  for (const Case& c : {Case{320, 240}, Case{350, 200}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    game_.Encode("MOVIE/redblue.mpg", RedOverBlueMovie(c.width, c.height, 3));
    CFixedStepClock clock(40);
    MoviePlayerOptions options;
    options.clock = &clock;
    CMoviePlayer player;
    ASSERT_EQ(player.Open(device_.get(), "MOVIE\\redblue.mpg", 50, options), MovieResult::kOk);
    ASSERT_EQ(player.Run(), MovieResult::kOk);
    CDynamicTexture* front = player.GetRenderer()->GetFrontTexture();
    ASSERT_EQ(player.GetRenderer()->RenderedFrames(), 1);
    const std::vector<uint32_t> pixels = DrawFull(player, front);
    for (int x : {0, 400, 799}) {
      for (int y : {0, 100, 260}) ExpectPixelNear(pixels, x, y, 0xFF0000u, 40, "top");
      for (int y : {340, 500, 599}) ExpectPixelNear(pixels, x, y, 0x0000FFu, 40, "bottom");
    }
    EXPECT_EQ(player.CheckStatus(), 0);
  }
}

TEST_F(MoviePlayerTest, DeletingARunningPlayerStopsPictureAndSoundAtOnce) {
  // Neither the clock nor the sound device ever moves on: a player that
  // waited for the movie to end would never return.
  MovieEncodeOptions o = NumberedMovie(160, 120, 50);
  o.sample_rate = 48000;
  game_.Encode("MOVIE/long.mpg", o);
  for (bool with_sound : {false, true}) {
    SCOPED_TRACE(with_sound ? "with sound" : "silent");
    CFixedStepClock clock(16);
    CNullAudioDevice audio;
    MoviePlayerOptions options;
    options.clock = &clock;
    options.audio_device = with_sound ? &audio : nullptr;
    auto player = std::make_unique<CMoviePlayer>();
    ASSERT_EQ(player->Open(device_.get(), "MOVIE\\long.mpg", 98, options), MovieResult::kOk);
    ASSERT_EQ(player->Run(), MovieResult::kOk);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NE(player->GetRenderer()->GetFrontTexture(), nullptr);
      EXPECT_EQ(player->CheckStatus(), 0);
    }
    if (with_sound) {
      ASSERT_NE(player->GetAudioSink(), nullptr);
      EXPECT_TRUE(WaitUntil([&] { return player->GetAudioSink()->WrittenBytes() > 0; }));
      ASSERT_EQ(audio.Mixer().Buffers().size(), 1u);
      EXPECT_TRUE(audio.Mixer().Buffers()[0].playing);
    }
    player.reset();
    EXPECT_TRUE(audio.Mixer().Buffers().empty());
  }
}

TEST_F(MoviePlayerTest, FilesThatCannotPlayFailToOpenWithTheirMessages) {
  MovieEncodeOptions sound_only;
  sound_only.video = false;
  sound_only.audio_ms = 500;
  game_.Encode("MOVIE/sound_only.mpg", sound_only);
  std::string random_bytes;
  uint32_t x = 12345;
  for (int i = 0; i < 20000; ++i) {
    x = x * 1103515245u + 12345u;
    random_bytes.push_back(static_cast<char>(x >> 24));
  }
  game_.Write("MOVIE/garbage.mpg", random_bytes);
  game_.Write("MOVIE/text.mpg", std::string(4000, 'x'));
  game_.Write("DATA/1/empty", "");
  game_.Encode("DATA/1/opening", NumberedMovie(160, 120, 5));

  const std::string not_found =
      "Could not add source filter to graph!  (hr==VFW_E_NOT_FOUND)\r\n\r\n"
      "This sample reads a media file from the DirectX SDK's media path.\r\n"
      "Please install the DirectX 9 SDK on this machine.";
  struct Case {
    const char* name;
    std::string path;
    bool with_device;
    MovieResult expected;
    std::string message;  // empty: no box
  };
  const Case cases[] = {
      {"missing", "DATA\\1\\f1add", true, MovieResult::kNotFound, not_found},
      {"a folder", "DATA\\1", true, MovieResult::kNotFound, not_found},
      {"outside the game directory", "..\\DATA\\1\\opening", true, MovieResult::kNotFound, not_found},
      {"random bytes", "MOVIE\\garbage.mpg", true, MovieResult::kNotAMovie,
       "Could not add source filter to graph!  hr=0x6"},
      {"text", "MOVIE\\text.mpg", true, MovieResult::kNotAMovie, "Could not add source filter to graph!  hr=0x6"},
      {"empty", "DATA\\1\\empty", true, MovieResult::kNotAMovie, "Could not add source filter to graph!  hr=0x6"},
      {"sound only", "MOVIE\\sound_only.mpg", true, MovieResult::kNoVideo, ""},
      {"no drawing device", "DATA\\1\\opening", false, MovieResult::kNullPointer,
       "Could not create texture renderer object!  hr=0x2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapturedBoxes boxes;
    CNullAudioDevice audio;
    MoviePlayerOptions options;
    options.audio_device = &audio;
    CMoviePlayer player;
    EXPECT_EQ(player.Open(c.with_device ? device_.get() : nullptr, c.path, 98, options), c.expected);
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.boxes.empty());
    } else {
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].caption, "");
      EXPECT_EQ(boxes.boxes[0].text, c.message);
      EXPECT_EQ(boxes.boxes[0].icon, MessageBoxIcon::kStop);
    }
    // Nothing stays open: no renderer, no texture, no sound buffer.
    EXPECT_EQ(player.GetRenderer(), nullptr);
    CDynamicTexture unrelated;
    CDynamicTexture* texture = &unrelated;
    EXPECT_EQ(player.GetTexture(&texture), MovieResult::kOk);
    EXPECT_EQ(texture, nullptr);
    EXPECT_TRUE(audio.Mixer().Buffers().empty());
    EXPECT_EQ(player.Run(), MovieResult::kNotReady);
    EXPECT_EQ(player.CheckStatus(), 0);
  }
}

TEST_F(MoviePlayerTest, TheMovieVolumeComesFromItsPercentage) {
  game_.Encode("MOVIE/tone.mpg", NumberedMovie(160, 120, 5));
  struct Case {
    float percent;
    int32_t volume;  // 2000 x ln((clamp(percent, 0, 99) + 1) / 100), truncated
  };
  const Case cases[] = {
      {static_cast<float>(EffectLevelPercent(0)), -9210},  // level 0: quiet, not silent
      {static_cast<float>(EffectLevelPercent(1)), -2342},
      {static_cast<float>(EffectLevelPercent(8)), -20},
      {99.0f, 0},
      {150.0f, 0},
      {-5.0f, -9210},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    EXPECT_EQ(MovieBufferVolume(c.percent), c.volume);
    CNullAudioDevice audio;
    MoviePlayerOptions options;
    options.audio_device = &audio;
    CMoviePlayer player;
    ASSERT_EQ(player.Open(device_.get(), "MOVIE\\tone.mpg", c.percent, options), MovieResult::kOk);
    EXPECT_EQ(player.GetBufferVolume(), c.volume);
    const std::vector<AudioBufferInfo> buffers = audio.Mixer().Buffers();
    ASSERT_EQ(buffers.size(), 1u);
    EXPECT_EQ(buffers[0].volume, c.volume);
  }
  SettingsBlock settings;
  settings.movie_level = 3;
  EXPECT_EQ(MovieVolumePercent(settings), 50);
}

TEST_F(MoviePlayerTest, TheSoundReachesTheDeviceAndItsPositionDrivesThePicture) {
  // Two seconds of a 440 Hz tone at the device's own rate.
  MovieEncodeOptions o = NumberedMovie(160, 120, 50);
  o.sample_rate = 48000;
  o.channels = 2;
  o.fill_sound = MovieTone(440.0, 48000, 2, 8000);
  game_.Encode("MOVIE/tone.mpg", o);
  const std::vector<int64_t> pts = ReferencePts(game_.Path("MOVIE/tone.mpg"));
  ASSERT_EQ(pts.size(), 50u);

  // The engine clock races ahead; the picture must follow the sound.
  CFixedStepClock clock(1000);
  CNullAudioDevice audio;
  MoviePlayerOptions options;
  options.clock = &clock;
  options.audio_device = &audio;
  CMoviePlayer player;
  ASSERT_EQ(player.Open(device_.get(), "MOVIE\\tone.mpg", EffectLevelPercent(8), options), MovieResult::kOk);
  CMovieAudioSink* sink = player.GetAudioSink();
  ASSERT_NE(sink, nullptr);
  ASSERT_EQ(player.Run(), MovieResult::kOk);
  CMovieTexture* renderer = player.GetRenderer();

  constexpr uint32_t kStepFrames = 48000 * 30 / 1000;  // 30 ms of sound a step
  int step = 0;
  for (; step < 400; ++step) {
    ASSERT_NE(renderer->GetFrontTexture(), nullptr);
    // 30 ms a step: the due frame by the sound's clock, give or take the
    // encoder's lead-in.
    const int64_t t = static_cast<int64_t>(step) * 30;
    if (t < 1900) {
      const int64_t rendered = renderer->RenderedFrames();
      EXPECT_NEAR(static_cast<double>(rendered), static_cast<double>(DueFrame(pts, t) + 1), 2.0) << "at " << t;
    }
    if (player.CheckStatus() == -1) break;
    // Let the decoder put the step's sound into the ring first, so the
    // device never runs dry.
    ASSERT_TRUE(WaitUntil([&] {
      return sink->QueuedBytes() >= kStepFrames * 4 || sink->DataEnded();
    }));
    audio.Advance(kStepFrames);
    clock.AdvanceFrame();
  }
  EXPECT_LT(step, 400);
  EXPECT_EQ(renderer->RenderedFrames(), 50);
  EXPECT_TRUE(audio.Mixer().Buffers().empty());  // stopped at the end

  // What the device heard: about two seconds of the tone at -20
  // hundredths of a decibel, without gaps.
  const std::vector<int16_t> out = audio.TakeOutput();
  size_t first = out.size(), last = 0;
  for (size_t i = 0; i < out.size(); i += 2) {
    if (std::abs(out[i]) > 1000) {
      first = std::min(first, i);
      last = i;
    }
  }
  ASSERT_LT(first, last);
  const double seconds = (last - first) / 2 / 48000.0;
  EXPECT_NEAR(seconds, 2.0, 0.1);
  int crossings = 0, peak = 0;
  size_t quiet_run = 0, longest_quiet = 0;
  for (size_t i = first + 2; i <= last; i += 2) {
    if ((out[i - 2] < 0) != (out[i] < 0)) ++crossings;
    peak = std::max(peak, std::abs(static_cast<int>(out[i])));
    quiet_run = std::abs(out[i]) < 200 ? quiet_run + 1 : 0;
    longest_quiet = std::max(longest_quiet, quiet_run);
  }
  EXPECT_NEAR(crossings / 2.0 / seconds, 440.0, 440.0 * 0.03);
  EXPECT_NEAR(peak, 8000 * std::pow(10.0, -20 / 2000.0), 8000 * 0.06);
  EXPECT_LT(longest_quiet, 20u);  // no dropped or silenced stretch inside
}

// The game's opener takes the sound device the sound system holds at each
// open: none before the device is made (the movie runs silent), the
// device once it is there.
TEST_F(MoviePlayerTest, TheOpenerPlaysTheSoundOnTheDeviceHeldAtTheOpen) {
  MovieEncodeOptions o = NumberedMovie(160, 120, 10);
  o.sample_rate = 48000;
  o.channels = 2;
  o.fill_sound = MovieTone(440.0, 48000, 2, 8000);
  game_.Encode("MOVIE/tone.mpg", o);

  CSoundDevice sound;
  CMovieOpener opener(sound);
  {
    CMoviePlayer player;
    ASSERT_EQ(opener.Open(&player, device_.get(), "MOVIE\\tone.mpg", 50), MovieResult::kOk);
    EXPECT_EQ(player.GetAudioSink(), nullptr) << "no device yet: silent";
  }
  auto made = std::make_unique<CNullAudioDevice>();
  CNullAudioDevice* audio = made.get();
  ASSERT_TRUE(sound.Adopt(std::move(made)));
  CMoviePlayer player;
  ASSERT_EQ(opener.Open(&player, device_.get(), "MOVIE\\tone.mpg", 50), MovieResult::kOk);
  EXPECT_NE(player.GetAudioSink(), nullptr);
  EXPECT_FALSE(audio->Mixer().Buffers().empty()) << "the movie's sound is on the held device";
  player.Cleanup();
}

}  // namespace
