/*
 * Drives a streaming player against a null audio device whose output advances when the test asks,
 * and compares what comes out with the decoded files and expected volumes. A test writes a tone
 * below the temporary game directory, opens it, starts it with PlayStream and moves the output on
 * with Render. The stream refills its ring on a worker of its own, so the fixture compares
 * counters of the mixer and the stream before it goes on. Fades and volume changes are observed
 * through NextRound, which counts worker rounds; the clock stands still unless a test advances it.
 */
#include "sound/ogg_stream.h"

#include <gtest/gtest.h>

#include "sound/sound_volume.h"
#include "sound_test_util.h"
#include "wav_writer.h"

namespace {

constexpr uint32_t kChunk = 4800;  // 0.1 s of output

class OggStreamTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, so no test runs without a game directory or an
  // initialised stream.
  void SetUp() override {
    ASSERT_FALSE(game_.Dir().empty());
    ASSERT_EQ(stream_.Init(&device_), 0);
    stream_.SetClock(&clock_);
    stream_.SetVolume(99);  // p = 100: the output is the decoded sound itself
  }

  // Writes SOUND\BGM\<name> holding frames frames of the test tone.
  std::string WriteTone(const std::string& name, size_t frames, int channels, int rate) {
    const std::string relative = "SOUND/BGM/" + name;
    EXPECT_TRUE(game_.Write(relative, EncodeTone(frames, channels, rate)));
    return game_.Dir() + "/" + relative;
  }

  // Every half the mixer has asked for since PlayStream has been refilled
  // (or the stream has ended).
  bool Refilled() {
    // An ended stream fills no more halves, so without the IsPlaying check a wait on the last
    // notification would run until it gave up.
    return WaitUntil([&] {
      return !stream_.IsPlaying() || stream_.HalvesFilled() - halves_base_ >=
                                         device_.Mixer().NotificationsSignalled() - signalled_base_;
    });
  }

  // Plays the stream and waits until its buffer plays and the half after
  // the first fill has been filled too.
  bool PlayStream(bool loop) {
    // Both bases are taken before Play because the first notification can arrive while Play is
    // still running. Taken afterwards, they could already include it, and the wait below would
    // miss it.
    signalled_base_ = device_.Mixer().NotificationsSignalled();
    halves_base_ = stream_.HalvesFilled();
    if (!stream_.Play(loop)) return false;
    return WaitUntil([&] { return device_.Mixer().NotificationsSignalled() > signalled_base_; }) &&
           Refilled();
  }

  // Renders chunks of output, letting the worker catch up after each.
  std::vector<int16_t> Render(uint32_t chunks) {
    // The device advances as fast as it is called, not in real time. Waiting after each 0.1 s
    // chunk keeps the output from overtaking the worker and playing a half that has not been
    // refilled yet.
    for (uint32_t i = 0; i < chunks; ++i) {
      device_.Advance(kChunk);
      EXPECT_TRUE(Refilled());
    }
    return device_.TakeOutput();
  }

  // Waits for two more worker rounds: the second began after this call.
  bool NextRound() {
    // A round already under way may have passed its volume or clock check before the test's
    // change. With 7 rounds seen, round 8 may be that one; round 9 started later and must have
    // noticed the change.
    const uint32_t seen = stream_.WorkerRounds();
    return WaitUntil([&] { return stream_.WorkerRounds() >= seen + 2 || !stream_.IsPlaying(); });
  }

  int32_t BufferVolume() {
    // With no buffer the result is INT32_MIN, which matches no expected volume, so a stream that
    // ended early shows up as a mismatch instead of an out-of-range read.
    const auto buffers = device_.Mixer().Buffers();
    return buffers.empty() ? INT32_MIN : buffers[0].volume;
  }

  // Declaration order matters: game_ changes the current directory before the rest exists and
  // removes it last, while stream_ is destroyed before the clock and device whose addresses it was
  // given.
  ScopedGameDir game_;
  CNullAudioDevice device_;
  CManualClock clock_;  // the fades step only when a test moves it
  COggStream stream_;
  uint64_t signalled_base_ = 0;
  uint32_t halves_base_ = 0;
};

TEST_F(OggStreamTest, ShortLoopPlaysOverAndOverWithoutAGap) {
  // A quarter of a second: the first half of the ring is filled by
  // reading the file four times over.
  const std::string path = WriteTone("loop.ogg", 12000, 2, 48000);
  const std::vector<int16_t> decoded = DecodeOggFile(path);
  ASSERT_EQ(decoded.size(), 12000u * 2) << "the encoding keeps the exact length";

  ASSERT_EQ(stream_.Open("SOUND\\BGM\\loop.ogg"), 0);
  ASSERT_TRUE(PlayStream(true));
  const std::vector<int16_t> out = Render(35);  // 3.5 s: the ring turns over more than once
  ASSERT_EQ(out.size(), 35u * kChunk * 2);
  size_t mismatches = 0;
  size_t first = out.size();
  // The output is 35 * 4800 = 168000 frames, 14 passes over the 12000-frame file, so the modulo
  // lines each sample up with its place in the loop. Mismatches are counted to report one failure,
  // not thousands.
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] != decoded[i % decoded.size()]) {
      ++mismatches;
      if (first == out.size()) first = i;
    }
  }
  EXPECT_EQ(mismatches, 0u) << "first difference at frame " << first / 2;
  EXPECT_TRUE(stream_.IsPlaying());
}

TEST_F(OggStreamTest, OneShotPlaysOutThenEndsWithItsFileAndBufferGone) {
  const std::string path = WriteTone("once.ogg", 24000, 1, 48000);
  const std::vector<int16_t> decoded = DecodeOggFile(path);
  ASSERT_EQ(decoded.size(), 24000u);

  ASSERT_EQ(stream_.Open("SOUND\\BGM\\once.ogg"), 0);
  // The 0.5 s of sound sits in a half of 1 s. After 9 chunks (0.9 s) the data is over but the half
  // is not, so the stream still counts as playing; 3 more chunks (1.2 s) cross the boundary and
  // end it.
  ASSERT_TRUE(PlayStream(false));
  // The data ends in the first half; it plays through to its end.
  std::vector<int16_t> out = Render(9);
  EXPECT_TRUE(stream_.IsPlaying());
  const std::vector<int16_t> rest = Render(3);
  out.insert(out.end(), rest.begin(), rest.end());
  EXPECT_TRUE(WaitUntil([&] { return !stream_.IsPlaying(); }));
  EXPECT_TRUE(device_.Mixer().Buffers().empty());

  // The file is mono and the output stereo, so decoded sample i must appear in both channels of
  // frame i.
  for (size_t i = 0; i < 24000; ++i) {
    ASSERT_EQ(out[2 * i], decoded[i]) << i;
    ASSERT_EQ(out[2 * i + 1], decoded[i]) << i;
  }
  for (size_t i = 2 * 24000; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "silence after the end";
  EXPECT_EQ(stream_.GetFileName(), "once.ogg") << "the name outlives the stream";
  EXPECT_FALSE(stream_.Play(false)) << "the file was closed";
}

TEST_F(OggStreamTest, LoopThatGivesNoSoundEndsInsteadOfSeekingForever) {
  std::vector<uint8_t> empty;
  ASSERT_TRUE(EncodeOggVorbis(nullptr, 0, 2, 48000, 0.4f, &empty));
  ASSERT_TRUE(game_.Write("SOUND/BGM/empty.ogg", empty));
  ASSERT_EQ(stream_.Open("SOUND\\BGM\\empty.ogg"), 0);
  ASSERT_TRUE(PlayStream(true));
  Render(11);
  EXPECT_TRUE(WaitUntil([&] { return !stream_.IsPlaying(); }));
}

TEST_F(OggStreamTest, OpenReportsWhatWentWrong) {
  WriteTone("music.ogg", 4800, 2, 44100);
  WavLayout layout;
  ASSERT_TRUE(game_.Write("SOUND/BGM/not_ogg.ogg", BuildWavFile(layout, std::vector<uint8_t>(400, 0))));
  COggStream no_device;
  EXPECT_EQ(no_device.Init(nullptr), -1);
  struct Case {
    const char* what;
    COggStream* stream;
    std::string path;
    int result;
  };
  // The cases share stream_ and their order counts: the successful opens come first, so the
  // failing ones have a buffer to drop. The last case names a valid file, so its -2 comes from the
  // missing device alone.
  const Case cases[] = {
      {"a stream", &stream_, "SOUND\\BGM\\music.ogg", 0},
      {"any letter case", &stream_, "sound\\bgm\\MUSIC.OGG", 0},
      {"the game directory in front", &stream_, game_.Dir() + "\\SOUND\\BGM\\music.ogg", 0},
      {"missing", &stream_, "SOUND\\BGM\\none.ogg", -1},
      {"not Ogg Vorbis", &stream_, "SOUND\\BGM\\not_ogg.ogg", -1},
      {"outside the game directory", &stream_, "SOUND\\..\\..\\music.ogg", -1},
      {"no device", &no_device, "SOUND\\BGM\\music.ogg", -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.stream->Open(c.path), c.result) << c.what;
    EXPECT_FALSE(c.stream->IsPlaying()) << c.what;
  }
  EXPECT_EQ(stream_.GetFileName(), "music.ogg");
  EXPECT_FALSE(no_device.Play(true)) << "a failed open leaves nothing to play";
  EXPECT_TRUE(device_.Mixer().Buffers().empty()) << "the failed opens dropped the buffer";
}

TEST_F(OggStreamTest, OpenWhilePlayingIsRefusedAndTheStreamGoesOn) {
  WriteTone("a.ogg", 48000, 2, 48000);
  WriteTone("b.ogg", 48000, 2, 48000);
  ASSERT_EQ(stream_.Open("SOUND\\BGM\\a.ogg"), 0);
  ASSERT_TRUE(PlayStream(true));
  EXPECT_EQ(stream_.Open("SOUND\\BGM\\b.ogg"), -1);
  EXPECT_FALSE(stream_.Play(true)) << "already playing";
  EXPECT_EQ(stream_.GetFileName(), "a.ogg");
  EXPECT_TRUE(stream_.IsPlaying());
  ASSERT_EQ(device_.Mixer().Buffers().size(), 1u);
  EXPECT_TRUE(device_.Mixer().Buffers()[0].playing);
}

TEST_F(OggStreamTest, StopThenOpenAgainPlaysAgain) {
  WriteTone("a.ogg", 48000, 2, 48000);
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(stream_.Open("SOUND\\BGM\\a.ogg"), 0) << round;
    ASSERT_TRUE(PlayStream(true)) << round;
    Render(2);
    // Stop is checked without WaitUntil: the stream must have ended and its buffer be gone by the
    // time the call returns.
    stream_.Stop();
    EXPECT_FALSE(stream_.IsPlaying()) << round;
    EXPECT_TRUE(device_.Mixer().Buffers().empty()) << round;
  }
  // Stop on an opened stream that never played closes it.
  ASSERT_EQ(stream_.Open("SOUND\\BGM\\a.ogg"), 0);
  stream_.Stop();
  EXPECT_TRUE(device_.Mixer().Buffers().empty());
  EXPECT_FALSE(stream_.Play(true));
}

TEST_F(OggStreamTest, FadeOutOnAnIdleStreamBlocksPlayUntilStop) {
  WriteTone("a.ogg", 4800, 1, 22050);
  stream_.FadeOut(0);
  ASSERT_EQ(stream_.Open("SOUND\\BGM\\a.ogg"), 0);
  EXPECT_FALSE(stream_.Play(true));
  // Stop clears the pending fade but also closes the file, hence the second Open before Play can
  // succeed.
  stream_.Stop();
  ASSERT_EQ(stream_.Open("SOUND\\BGM\\a.ogg"), 0);
  EXPECT_TRUE(stream_.Play(true));
}

TEST_F(OggStreamTest, FadesStepOnTheClockAndEndInTheirTime) {
  WriteTone("a.ogg", 48000, 2, 48000);
  struct Case {
    int speed;
    uint32_t interval_ms;  // more than the fade interval
    int step;
    int steps;  // volumes heard before the stream ends
  };
  // The fade starts from 100 and ends once nothing is left: steps of 5 give 20 volumes, and steps
  // of 15 give 7 (100, 85, 70, 55, 40, 25, 10).
  const Case cases[] = {{0, 34, 5, 20}, {1, 34, 2, 50}, {3, 7, 15, 7}};
  for (const Case& c : cases) {
    ASSERT_EQ(stream_.Open("SOUND\\BGM\\a.ogg"), 0);
    stream_.SetVolume(60);  // p = 61
    ASSERT_TRUE(PlayStream(true));
    stream_.FadeOut(c.speed);
    stream_.FadeOut(2);  // ignored while the first fade runs
    ASSERT_TRUE(NextRound());
    EXPECT_EQ(BufferVolume(), ToBufferVolume(SoundAttenuation(61))) << "no step before the interval";
    for (int k = 0; k < c.steps; ++k) {
      clock_.Advance(c.interval_ms);
      ASSERT_TRUE(NextRound());
      if (k + 1 < c.steps) {
        ASSERT_TRUE(stream_.IsPlaying()) << "speed " << c.speed << " step " << k;
        // The first step still plays at the full 100: 2000 * ln(0.61) = -988.59, cut to -988. At
        // step size 5 the next is 2000 * ln(0.5795), cut to -1091.
        EXPECT_EQ(BufferVolume(), static_cast<int32_t>(2000.0 * std::log(0.61 * (100 - k * c.step) / 100.0)))
            << "speed " << c.speed << " step " << k;
      }
    }
    EXPECT_TRUE(WaitUntil([&] { return !stream_.IsPlaying(); })) << "speed " << c.speed;
    EXPECT_TRUE(device_.Mixer().Buffers().empty());
    EXPECT_TRUE(stream_.Play(true) == false) << "the fade closed the file";
  }
}

TEST_F(OggStreamTest, VolumeChangeReachesAPlayingStreamAtItsNextRound) {
  WriteTone("a.ogg", 48000, 2, 48000);
  ASSERT_EQ(stream_.Open("SOUND\\BGM\\a.ogg"), 0);
  ASSERT_TRUE(PlayStream(true));
  EXPECT_EQ(BufferVolume(), 0);
  struct Case {
    int percentage;
    int32_t volume;
  };
  // 49 means p = 50 and 2000 * ln(0.5) = -1386; 0 means p = 1 and -9210. 150 and -5 are clamped to
  // 99 and 0. Neighbouring cases differ, so a volume left from the previous one cannot pass.
  const Case cases[] = {{49, -1386}, {0, -9210}, {150, 0}, {-5, -9210}};
  for (const Case& c : cases) {
    stream_.SetVolume(c.percentage);
    ASSERT_TRUE(NextRound());
    EXPECT_EQ(BufferVolume(), c.volume) << c.percentage;
  }
}

TEST_F(OggStreamTest, StopWhilePlayingEndsTheWorkerAndSilencesTheOutput) {
  WriteTone("a.ogg", 48000, 2, 48000);
  // The stop must not wait for the clock to move (it stands still).
  ASSERT_EQ(stream_.Open("SOUND\\BGM\\a.ogg"), 0);
  ASSERT_TRUE(PlayStream(true));
  stream_.Stop();
  EXPECT_FALSE(stream_.IsPlaying());
  // Nothing was rendered before the stop, so the samples taken here all come from after it.
  device_.Advance(kChunk);
  for (int16_t s : device_.TakeOutput()) ASSERT_EQ(s, 0);
}

}  // namespace
