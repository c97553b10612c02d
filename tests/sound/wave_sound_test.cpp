/*
 * Tests a WAV sound from loading through playing, volume and fading, on a null audio device whose
 * mixer can be inspected. Files are built in memory, damaged where a case needs it, written to a
 * temporary game directory and loaded by their game path. The fade runs on a thread of its own but
 * reads a manual clock, so the tests move the clock and then wait for the thread's round counter
 * before they look at the buffer.
 */
#include "sound/wave_sound.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sound/sound_volume.h"
#include "sound_test_util.h"
#include "wav_writer.h"

namespace {

// Gives two bytes a sample: a count of 100 makes the 200 bytes of data that the load cases expect.
std::vector<uint8_t> Samples16(size_t count, int16_t value) {
  return PcmBytes16(std::vector<int16_t>(count, value));
}

// Replaces the first occurrence of a four-byte tag.
void RenameTag(std::vector<uint8_t>* bytes, const char* tag, const char* with) {
  // Adding to i instead of subtracting from size() keeps the unsigned comparison right for fewer
  // than four bytes. Without a match the bytes stay as they are.
  for (size_t i = 0; i + 4 <= bytes->size(); ++i) {
    if (std::memcmp(bytes->data() + i, tag, 4) == 0) {
      std::memcpy(bytes->data() + i, with, 4);
      return;
    }
  }
}

class WaveSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(game_.Dir().empty());
    sound_.SetDevice(&device_);
    sound_.SetClock(&clock_);
    sound_.SetVolume(98);  // p = 99
  }

  // Looks at the mixer's first buffer only, so a test using it should have a single sound loaded.
  // With no buffer it returns default values.
  AudioBufferInfo Buffer() {
    const auto buffers = device_.Mixer().Buffers();
    return buffers.empty() ? AudioBufferInfo() : buffers[0];
  }

  // Starts a fade and waits until its thread has taken the clock.
  bool StartFade(int speed) {
    // The count is read before FadeOut; read afterwards, it could already include the thread's
    // first round, and the wait would then need another one.
    const uint32_t before = sound_.FadeRounds();
    sound_.FadeOut(speed);
    return WaitUntil([&] { return sound_.FadeRounds() > before; });
  }

  // Waits until the fade thread has made a check after this call.
  bool NextFadeCheck() {
    // One round may have been under way with the old time when the clock moved, so two must pass
    // before one surely began after this call. A stopped sound ends the wait too, since its fade
    // makes no more rounds.
    const uint32_t seen = sound_.FadeRounds();
    return WaitUntil([&] { return sound_.FadeRounds() >= seen + 2 || !sound_.IsPlaying(); });
  }

  ScopedGameDir game_;
  CNullAudioDevice device_;
  CManualClock clock_;  // the fades step only when a test moves it
  // Declared last and so destroyed first, while the device and the clock it was given by address
  // still exist.
  CWaveSound sound_;
};

TEST_F(WaveSoundTest, LoadsTheFormatAndDataChunksFoundByTheirTags) {
  WavLayout stereo;
  stereo.channels = 2;
  stereo.rate = 22050;
  WavLayout fmt18 = stereo;
  fmt18.fmt_size = 18;
  WavLayout fmt20 = stereo;
  fmt20.fmt_size = 20;
  WavLayout mono8;
  mono8.bits = 8;
  mono8.rate = 11025;
  WavLayout bits0 = stereo;
  bits0.bits = 0;
  WavLayout bits24 = stereo;
  bits24.bits = 24;

  std::vector<uint8_t> no_data = BuildWavFile(stereo, Samples16(100, 1));
  RenameTag(&no_data, "data", "DATA");
  std::vector<uint8_t> no_fmt = BuildWavFile(stereo, Samples16(100, 1));
  RenameTag(&no_fmt, "fmt ", "FMT ");
  std::vector<uint8_t> past_end = BuildWavFile(stereo, Samples16(100, 1));
  // One byte short, so the size in the data chunk's header reaches past the end of the file.
  past_end.resize(past_end.size() - 1);
  std::vector<uint8_t> cut_in_fmt = BuildWavFile(stereo, Samples16(100, 1));
  // Keeps the 12-byte RIFF header, the 8-byte chunk header and 10 of the 16 bytes of the fmt
  // chunk's body.
  cut_in_fmt.resize(12 + 8 + 10);
  // Bytes in front of the header and a chunk of its own between the two.
  std::vector<uint8_t> padded = {'j', 'u', 'n', 'k'};
  {
    std::vector<uint8_t> file = BuildWavFile(stereo, Samples16(100, 1));
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 2, 0, 0, 0, 'x', 'y'};
    // Offset 36 is 12 + 8 + 16, the end of the fmt chunk, so the LIST chunk lands just in front of
    // the data chunk.
    file.insert(file.begin() + 36, list.begin(), list.end());
    padded.insert(padded.end(), file.begin(), file.end());
  }

  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool loads;
    uint16_t channels, bits;
    uint32_t rate, size;
  };
  const Case cases[] = {
      {"16-byte fmt chunk", BuildWavFile(stereo, Samples16(100, 1)), true, 2, 16, 22050, 200},
      {"18-byte fmt chunk", BuildWavFile(fmt18, Samples16(100, 1)), true, 2, 16, 22050, 200},
      {"20-byte fmt chunk", BuildWavFile(fmt20, Samples16(100, 1)), true, 2, 16, 22050, 200},
      {"8-bit mono", BuildWavFile(mono8, std::vector<uint8_t>(300, 0x90)), true, 1, 8, 11025, 300},
      {"bits 0 taken as 16", BuildWavFile(bits0, Samples16(100, 1)), true, 2, 16, 22050, 200},
      {"other chunks around", padded, true, 2, 16, 22050, 200},
      {"no data tag", no_data, false, 0, 0, 0, 0},
      {"no fmt tag", no_fmt, false, 0, 0, 0, 0},
      {"data past the end", past_end, false, 0, 0, 0, 0},
      {"file ends in the fmt chunk", cut_in_fmt, false, 0, 0, 0, 0},
      {"24-bit samples", BuildWavFile(bits24, std::vector<uint8_t>(300, 0)), false, 0, 0, 0, 0},
      {"empty file", {}, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A new sound for each file: a failed load may keep the earlier sound, which would spoil the
    // check for an empty mixer.
    CWaveSound sound;
    sound.SetDevice(&device_);
    ASSERT_TRUE(game_.Write("SOUND/SE/t.wav", c.file)) << c.what;
    EXPECT_EQ(sound.Load("SOUND\\SE\\t.wav"), c.loads) << c.what;
    EXPECT_EQ(sound.Play(false), c.loads) << c.what;
    if (!c.loads) {
      EXPECT_TRUE(device_.Mixer().Buffers().empty()) << c.what;
      continue;
    }
    const AudioBufferInfo info = Buffer();
    EXPECT_EQ(info.format.channels, c.channels) << c.what;
    EXPECT_EQ(info.format.bits_per_sample, c.bits) << c.what;
    EXPECT_EQ(info.format.samples_per_sec, c.rate) << c.what;
    EXPECT_EQ(info.size, c.size) << c.what;
    EXPECT_EQ(sound.GetFileName(), "SOUND\\SE\\t.wav") << c.what;
  }
}

TEST_F(WaveSoundTest, PlaysTheSampleDataOnceAndStillReportsPlayingAfterItsEnd) {
  WavLayout layout;
  layout.rate = 48000;
  std::vector<int16_t> ramp(480);
  // The highest sample is 479 * 50 = 23950, which fits 16 bits. At 48000 samples a second the ramp
  // lasts 10 ms.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 50);
  ASSERT_TRUE(game_.Write("SOUND/SE/ramp.wav", BuildWavFile(layout, PcmBytes16(ramp))));
  ASSERT_TRUE(sound_.Load("SOUND\\SE\\ramp.wav"));
  sound_.SetVolume(99);  // clamped to 98: p = 99, -20 hundredths of a dB
  ASSERT_TRUE(sound_.Play(false));
  EXPECT_EQ(Buffer().volume, -20);
  device_.Advance(1000);
  const std::vector<int16_t> out = device_.TakeOutput();
  // Hundredths of a decibel become an amplitude factor through 10^(v / 2000), here about 0.977.
  // The output interleaves two channels, so mono sample i is found at 2 * i.
  const double gain = std::pow(10.0, -20 / 2000.0);
  for (size_t i = 0; i < ramp.size(); ++i) ASSERT_NEAR(out[2 * i], ramp[i] * gain, 1.0) << i;
  for (size_t i = ramp.size() * 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
  EXPECT_FALSE(Buffer().playing);
  EXPECT_TRUE(sound_.IsPlaying()) << "a one-shot sound keeps its playing flag";
  EXPECT_TRUE(sound_.Stop());
  EXPECT_FALSE(sound_.IsPlaying());
}

TEST_F(WaveSoundTest, UnloadStopsAFadingLoopAndForgetsTheSound) {
  ASSERT_TRUE(game_.Write("SOUND/SE/loop.wav", BuildWavFile(WavLayout{}, Samples16(2000, 5))));
  ASSERT_TRUE(sound_.Load("SOUND\\SE\\loop.wav"));
  ASSERT_TRUE(sound_.Play(true));
  // The clock is not moved after this, so the fade is still unfinished when Unload has to end it.
  sound_.FadeOut(2);
  sound_.Unload();
  EXPECT_FALSE(sound_.IsPlaying());
  EXPECT_EQ(sound_.GetFileName(), "");
  EXPECT_TRUE(device_.Mixer().Buffers().empty()) << "the buffer is gone";
  EXPECT_FALSE(sound_.Play(true)) << "nothing loaded";
  EXPECT_FALSE(sound_.Stop());
  sound_.Unload();  // twice is nothing
  ASSERT_TRUE(sound_.Load("SOUND\\SE\\loop.wav")) << "the channel loads again";
  EXPECT_EQ(sound_.GetFileName(), "SOUND\\SE\\loop.wav");
}

TEST_F(WaveSoundTest, FailedLoadKeepsThePreviousSoundButARefusedBufferLeavesNothing) {
  WavLayout layout;
  ASSERT_TRUE(game_.Write("SOUND/SE/a.wav", BuildWavFile(layout, Samples16(100, 5))));
  std::vector<uint8_t> damaged = BuildWavFile(layout, Samples16(100, 5));
  RenameTag(&damaged, "data", "xxxx");
  ASSERT_TRUE(game_.Write("SOUND/SE/damaged.wav", damaged));
  WavLayout wide = layout;
  wide.bits = 24;
  ASSERT_TRUE(game_.Write("SOUND/SE/wide.wav", BuildWavFile(wide, std::vector<uint8_t>(300, 0))));

  EXPECT_FALSE(sound_.Play(false)) << "nothing loaded";
  EXPECT_FALSE(sound_.Stop()) << "nothing loaded";
  ASSERT_TRUE(sound_.Load("SOUND\\SE\\a.wav"));
  // A missing file or one without its data tag is refused before the loaded sound is given up. The
  // 24-bit file further down has both chunks and fails only at the buffer, when the old sound is
  // already gone.
  EXPECT_FALSE(sound_.Load("SOUND\\SE\\missing.wav"));
  EXPECT_FALSE(sound_.Load("SOUND\\SE\\damaged.wav"));
  EXPECT_EQ(sound_.GetFileName(), "SOUND\\SE\\a.wav");
  EXPECT_TRUE(sound_.Play(false)) << "the previous sound plays";

  EXPECT_FALSE(sound_.Load("SOUND\\SE\\wide.wav"));
  EXPECT_EQ(sound_.GetFileName(), "");
  EXPECT_FALSE(sound_.Play(false));
  EXPECT_TRUE(device_.Mixer().Buffers().empty());

  CWaveSound silent;  // no device: every file is refused
  EXPECT_FALSE(silent.Load("SOUND\\SE\\a.wav"));
}

TEST_F(WaveSoundTest, LevelScalesTheVolumeUntilTheNextPlay) {
  WavLayout layout;
  ASSERT_TRUE(game_.Write("SOUND/SE/a.wav", BuildWavFile(layout, Samples16(22050, 5))));
  ASSERT_TRUE(sound_.Load("SOUND\\SE\\a.wav"));
  ASSERT_TRUE(sound_.Play(true));
  struct Case {
    int level;
    int32_t volume;
  };
  // The level scales p = 99 and is held to 0..100: 25 gives 24.75 and 2000 * ln(0.2475) = -2792,
  // 150 counts as 100, and -3 as 0, the floor of -10000.
  const Case cases[] = {{50, -1406}, {100, -20}, {0, -10000}, {150, -20}, {-3, -10000}, {25, -2792}};
  for (const Case& c : cases) {
    sound_.SetLevel(c.level);
    EXPECT_EQ(Buffer().volume, c.volume) << c.level;
  }
  ASSERT_TRUE(sound_.Play(true));
  EXPECT_EQ(Buffer().volume, -20) << "Play restores the full level";
}

TEST_F(WaveSoundTest, VolumeReachesAPlayingSoundAtOnceAndAStoppedOneAtItsNextPlay) {
  WavLayout layout;
  ASSERT_TRUE(game_.Write("SOUND/SE/a.wav", BuildWavFile(layout, Samples16(22050, 5))));
  ASSERT_TRUE(sound_.Load("SOUND\\SE\\a.wav"));
  sound_.SetVolume(30);  // not playing: the buffer is not touched
  // The 98 from SetUp has not reached the buffer either; Play is what first writes a volume to it.
  EXPECT_EQ(Buffer().volume, 0);
  ASSERT_TRUE(sound_.Play(true));
  EXPECT_EQ(Buffer().volume, -2342);  // p = 31
  sound_.SetVolume(0);
  EXPECT_EQ(Buffer().volume, -9210);
  sound_.SetVolume(200);
  EXPECT_EQ(Buffer().volume, -20);
}

TEST_F(WaveSoundTest, FadeStepsOnTheClockAndStopsTheSoundInItsTime) {
  WavLayout layout;
  ASSERT_TRUE(game_.Write("SOUND/SE/a.wav", BuildWavFile(layout, Samples16(22050, 5))));
  ASSERT_TRUE(sound_.Load("SOUND\\SE\\a.wav"));
  struct Case {
    int speed;
    int step;
    int steps;  // volumes heard before the sound stops
  };
  // Must come before the first real fade, because the check below needs the round counter still at
  // zero.
  sound_.FadeOut(0);  // not playing: nothing happens
  EXPECT_EQ(sound_.FadeRounds(), 0u) << "no fade thread for a sound that does not play";
  // The first check plays at full volume, then each takes a step off. With step 8 the volumes run
  // from 100 down to 4 percent at k = 12, and k = 13 reaches 104 and stops the sound. The row for
  // speed 7 must follow the one for speed 1, whose step of 3 it inherits.
  const Case cases[] = {{0, 8, 13}, {1, 3, 34}, {7, 3, 34}};  // 7 keeps the last step
  for (const Case& c : cases) {
    ASSERT_TRUE(sound_.Play(true));
    ASSERT_TRUE(StartFade(c.speed));
    sound_.FadeOut(2);  // ignored while the first fade runs
    // Runs one check more than there are volumes; that last one stops the sound.
    for (int k = 0; k <= c.steps; ++k) {
      clock_.Advance(33);
      ASSERT_TRUE(NextFadeCheck());
      if (k < c.steps) {
        ASSERT_TRUE(sound_.IsPlaying()) << "speed " << c.speed << " step " << k;
        EXPECT_EQ(Buffer().volume, static_cast<int32_t>(2000.0 * std::log(0.99 * (100 - k * c.step) / 100.0)))
            << "speed " << c.speed << " step " << k;
      }
    }
    EXPECT_FALSE(sound_.IsPlaying()) << "speed " << c.speed;
    EXPECT_FALSE(Buffer().playing) << "speed " << c.speed;
    EXPECT_EQ(sound_.GetFileName(), "SOUND\\SE\\a.wav") << "still loaded";
  }
}

TEST_F(WaveSoundTest, StopEndsARunningFadeAtOnce) {
  WavLayout layout;
  ASSERT_TRUE(game_.Write("SOUND/SE/a.wav", BuildWavFile(layout, Samples16(22050, 5))));
  ASSERT_TRUE(sound_.Load("SOUND\\SE\\a.wav"));
  ASSERT_TRUE(sound_.Play(true));
  sound_.FadeOut(2);
  // The clock has not moved since FadeOut, so Stop has to end the fade without waiting for a step.
  EXPECT_TRUE(sound_.Stop());
  EXPECT_FALSE(sound_.IsPlaying());
  EXPECT_FALSE(Buffer().playing);
  // A new fade after the stop runs again.
  ASSERT_TRUE(sound_.Play(true));
  ASSERT_TRUE(StartFade(0));
  // Fourteen checks are the 13 volumes of speed 0 and the one that stops the sound.
  for (int k = 0; k < 14; ++k) {
    clock_.Advance(33);
    ASSERT_TRUE(NextFadeCheck());
  }
  EXPECT_FALSE(sound_.IsPlaying());
}

}  // namespace
