/*
 * Tests the audio buffers and their mixer through a device that plays nothing and keeps its output
 * for reading. Time moves when a test calls Advance with a number of 48000 Hz output frames;
 * TakeOutput then returns interleaved stereo, so frame i has its left sample at 2 * i and its
 * right one after it. Buffers are made by the device, filled with Write and started with Play,
 * whose argument says whether they loop. This makes lengths, volumes and notification points exact
 * to the frame.
 */
#include "platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio_device.h"
#include "platform/sync_event.h"

namespace {

// Derives the dependent fields so that they agree with the rest: two channels of 16 bits at 44100
// give a block of 4 bytes and 176400 bytes a second. Tests that need a contradictory format change
// a field afterwards.
PcmFormat Format(uint16_t channels, uint32_t rate, uint16_t bits) {
  PcmFormat f;
  f.format_tag = kWaveFormatPcm;
  f.channels = channels;
  f.samples_per_sec = rate;
  f.bits_per_sample = bits;
  f.block_align = static_cast<uint16_t>(channels * bits / 8);
  f.avg_bytes_per_sec = f.block_align * rate;
  return f;
}

// A 16-bit mono buffer of frames frames all holding value.
std::unique_ptr<CAudioBuffer> ConstantBuffer(CAudioDevice& device, uint32_t rate, uint32_t frames,
                                             int16_t value) {
  auto buffer = device.CreateBuffer(Format(1, rate, 16), frames * 2);
  std::vector<int16_t> samples(frames, value);
  buffer->Write(0, samples.data(), frames * 2);
  return buffer;
}

// Frames of the captured output whose left sample is not zero.
size_t SoundingFrames(const std::vector<int16_t>& out) {
  // A sample of value zero counts as silence, so this works for constant buffers with a nonzero
  // value.
  size_t n = 0;
  for (size_t i = 0; i < out.size(); i += 2) n += out[i] != 0 ? 1 : 0;
  return n;
}

TEST(AudioMixerTest, RefusesFormatsAndSizesOutsideWhatItPlays) {
  CNullAudioDevice device;
  struct Case {
    const char* what;
    PcmFormat format;
    uint32_t bytes;
    bool accepted;
  };
  PcmFormat float_tag = Format(2, 44100, 16);
  float_tag.format_tag = 3;
  PcmFormat bad_align = Format(2, 44100, 16);
  // Two channels of 16 bits need 4 bytes a frame, so 2 contradicts the other fields.
  bad_align.block_align = 2;
  const Case cases[] = {
      {"8-bit mono", Format(1, 11025, 8), 100, true},
      {"16-bit stereo", Format(2, 44100, 16), 400, true},
      {"lowest rate", Format(1, 100, 16), 2, true},
      {"highest rate", Format(1, 200000, 16), 2, true},
      {"24-bit", Format(2, 44100, 24), 600, false},
      {"three channels", Format(3, 44100, 16), 600, false},
      {"not PCM", float_tag, 400, false},
      {"rate below range", Format(1, 99, 16), 400, false},
      {"rate above range", Format(1, 200001, 16), 400, false},
      {"block alignment off", bad_align, 400, false},
      {"less than a frame", Format(2, 44100, 16), 3, false},
      {"too large", Format(1, 44100, 8), kBufferSizeMax + 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(device.CreateBuffer(c.format, c.bytes) != nullptr, c.accepted) << c.what;
  }
}

TEST(AudioMixerTest, RefusedVolumeKeepsTheLastAcceptedOne) {
  CNullAudioDevice device;
  auto buffer = ConstantBuffer(device, 48000, 100, 10000);
  struct Step {
    int32_t volume;
    bool accepted;
    int32_t kept;
  };
  // The accepted range is -10000 to 0 with both ends included. The steps share one buffer, so each
  // refused value must leave what the step before it kept.
  const Step steps[] = {
      {-2000, true, -2000}, {-10001, false, -2000}, {1, false, -2000},
      {-10000, true, -10000}, {INT32_MIN, false, -10000}, {0, true, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(buffer->SetVolume(s.volume), s.accepted) << s.volume;
    EXPECT_EQ(buffer->GetVolume(), s.kept) << s.volume;
  }
}

TEST(AudioMixerTest, VolumeScalesByTenToTheHundredthsOverTwoThousand) {
  struct Case {
    int32_t volume;
    int expected;  // of a constant 10000
  };
  // The factor is 10 to the power volume / 2000: -2000 gives 0.1, -4000 gives 0.01, and -602 gives
  // about 0.5, hence 5000. At -10000 the factor is 0.00001, which turns 10000 into 0.1 and so into
  // silence.
  const Case cases[] = {{0, 10000}, {-2000, 1000}, {-4000, 100}, {-602, 5000}, {-10000, 0}};
  for (const Case& c : cases) {
    CNullAudioDevice device;
    auto buffer = ConstantBuffer(device, 48000, 64, 10000);
    // Set before Play, so the very first output frame already has the full effect and no glide is
    // heard.
    ASSERT_TRUE(buffer->SetVolume(c.volume));
    buffer->Play(true);
    device.Advance(16);
    const std::vector<int16_t> out = device.TakeOutput();
    EXPECT_NEAR(out[0], c.expected, 2) << c.volume;
    EXPECT_EQ(out[0], out[1]) << "mono reaches both sides";
  }
}

TEST(AudioMixerTest, PlayingBufferGlidesToANewVolumeWithoutAJump) {
  CNullAudioDevice device;
  auto buffer = ConstantBuffer(device, 48000, 4800, 10000);
  buffer->Play(true);
  device.Advance(10);
  ASSERT_TRUE(buffer->SetVolume(-10000));
  EXPECT_EQ(buffer->GetVolume(), -10000) << "the volume itself changes at once";
  // The length of the glide in output frames; the change starts after the ten frames played at
  // full volume.
  const uint32_t glide = static_cast<uint32_t>(kVolumeGlideSeconds * 48000);
  device.Advance(glide + 10);
  const std::vector<int16_t> out = device.TakeOutput();
  EXPECT_EQ(out[2 * 9], 10000);
  for (uint32_t i = 10; i < 10 + glide; ++i) {
    ASSERT_LE(out[2 * i], out[2 * (i - 1)]) << i;
    // An even glide falls by about 10000 / glide a frame; the 2 allows for rounding. A sudden drop
    // to silence would fail here.
    ASSERT_LE(out[2 * (i - 1)] - out[2 * i], 10000 / static_cast<int>(glide) + 2) << i;
  }
  EXPECT_EQ(out[2 * (glide + 15)], 0);
}

TEST(AudioMixerTest, SampleFormatsReachTheOutputUnchangedAtTheOutputRate) {
  struct Case {
    const char* what;
    uint16_t channels;
    uint16_t bits;
    std::vector<uint8_t> frame;
    int16_t left, right;
  };
  // 8-bit samples are unsigned with 0x80 as the middle: 0xC0 gives (192 - 128) * 256 = 16384, and
  // 0xFF gives 127 * 256 = 32512. 16-bit samples are low byte first, so 0x34, 0x12 is 0x1234.
  const Case cases[] = {
      {"8-bit mono above the middle", 1, 8, {0xC0}, 16384, 16384},
      {"8-bit mono at the bottom", 1, 8, {0x00}, -32768, -32768},
      {"8-bit stereo", 2, 8, {0x80, 0xFF}, 0, 32512},
      {"16-bit mono", 1, 16, {0x34, 0x12}, 0x1234, 0x1234},
      {"16-bit stereo", 2, 16, {0x00, 0x80, 0xFF, 0x7F}, -32768, 32767},
  };
  for (const Case& c : cases) {
    CNullAudioDevice device;
    auto buffer = device.CreateBuffer(Format(c.channels, 48000, c.bits), 8 * c.frame.size());
    for (uint32_t i = 0; i < 8; ++i) {
      buffer->Write(i * c.frame.size(), c.frame.data(), c.frame.size());
    }
    buffer->Play(false);
    device.Advance(4);
    const std::vector<int16_t> out = device.TakeOutput();
    // Elements 6 and 7 are the left and right samples of the fourth frame, the last one advanced.
    EXPECT_EQ(out[6], c.left) << c.what;
    EXPECT_EQ(out[7], c.right) << c.what;
  }
}

TEST(AudioMixerTest, OneShotBufferStopsAtItsEndAfterItsResampledLength) {
  struct Case {
    uint32_t rate;
    uint32_t frames;
  };
  const Case cases[] = {{48000, 480}, {44100, 441}, {22050, 1000}, {11025, 333}, {8000, 80},
                        {96000, 960}, {200000, 2001}};
  for (const Case& c : cases) {
    CNullAudioDevice device;
    auto buffer = ConstantBuffer(device, c.rate, c.frames, 8000);
    buffer->Play(false);
    // Adding rate - 1 rounds the division up, since a begun output frame still sounds: 1000 frames
    // at 22050 Hz last 2176.9 output frames, so 2177.
    const uint64_t expected = (static_cast<uint64_t>(c.frames) * 48000 + c.rate - 1) / c.rate;
    device.Advance(static_cast<uint32_t>(expected) - 1);
    EXPECT_TRUE(buffer->IsPlaying()) << c.rate;
    device.Advance(1);
    EXPECT_FALSE(buffer->IsPlaying()) << c.rate;
    // Runs well past the end so that the count below also proves the silence after it.
    device.Advance(500);
    EXPECT_EQ(SoundingFrames(device.TakeOutput()), expected) << c.rate;
    EXPECT_EQ(buffer->GetPosition(), 0u) << "a stopped one-shot starts over";
  }
}

TEST(AudioMixerTest, ResamplingInterpolatesBetweenFrames) {
  CNullAudioDevice device;
  auto buffer = device.CreateBuffer(Format(1, 24000, 16), 8);
  const int16_t ramp[4] = {0, 1000, 2000, 3000};
  buffer->Write(0, ramp, sizeof(ramp));
  buffer->Play(false);
  device.Advance(8);
  const std::vector<int16_t> out = device.TakeOutput();
  // At 24000 Hz each output frame moves half a source frame, so every second value is the mean of
  // its neighbours. The last position, 3.5, has no following frame and holds 3000.
  const int16_t expected[8] = {0, 500, 1000, 1500, 2000, 2500, 3000, 3000};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[2 * i], expected[i]) << i;
}

TEST(AudioMixerTest, NotificationsSignalOnCrossingAndAtOnceWhenPlayStartsThere) {
  CNullAudioDevice device;
  // 1000 frames of 16-bit mono: offset 1000 is the middle.
  auto buffer = ConstantBuffer(device, 48000, 1000, 100);
  // A successful Wait uses up the signal, so each step below sees just what was signalled since
  // the step before.
  CSyncEvent start(false), middle(false), odd(false);
  ASSERT_TRUE(buffer->SetNotifications({{0, &start}, {1000, &middle}, {1501, &odd}}));
  // The buffer is 2000 bytes long, so 2000 is the first offset outside. The refused call leaves
  // the earlier notifications in force, as the steps below rely on them.
  EXPECT_FALSE(buffer->SetNotifications({{2000, &start}})) << "offset outside the buffer";

  buffer->Play(true);
  EXPECT_EQ(start.Wait(0), WaitResult::kSignalled) << "play starts at offset 0";
  EXPECT_FALSE(buffer->SetNotifications({{0, &start}})) << "not while playing";

  struct Step {
    uint32_t frames;
    bool start, middle, odd;
  };
  // Offsets are in bytes and a frame has two, so the odd offset 1501 is never a cursor position
  // and must be caught as the cursor passes over it.
  const Step steps[] = {
      {499, false, false, false},  // cursor at byte 998
      {1, false, true, false},     // reaches 1000
      {250, false, false, false},  // 1500
      {1, false, false, true},     // passes 1501 on the way to 1502
      {248, false, false, false},  // 1998, the last frame
      {1, true, false, false},     // wraps round to 0
      {500, false, true, false},   // the middle again
  };
  for (const Step& s : steps) {
    device.Advance(s.frames);
    EXPECT_EQ(start.Wait(0) == WaitResult::kSignalled, s.start) << s.frames;
    EXPECT_EQ(middle.Wait(0) == WaitResult::kSignalled, s.middle) << s.frames;
    EXPECT_EQ(odd.Wait(0) == WaitResult::kSignalled, s.odd) << s.frames;
  }

  // Stopped in the middle and started again from there.
  buffer->Stop();
  // Starting at a notification's offset signals it at once, while the one at offset 0 stays quiet
  // because play did not start there.
  ASSERT_TRUE(buffer->SetPosition(1000));
  buffer->Play(true);
  EXPECT_EQ(middle.Wait(0), WaitResult::kSignalled);
  EXPECT_EQ(start.Wait(0), WaitResult::kTimeout);
  EXPECT_FALSE(buffer->SetPosition(2000));
}

TEST(AudioMixerTest, BuffersMixAndADestroyedBufferLeavesTheMix) {
  CNullAudioDevice device;
  auto a = ConstantBuffer(device, 48000, 100, 20000);
  auto b = ConstantBuffer(device, 24000, 100, 20000);
  a->Play(true);
  b->Play(true);
  device.Advance(10);
  // Both constants survive resampling unchanged, so the sum is 40000, above the 16-bit maximum.
  EXPECT_EQ(device.TakeOutput()[0], 32767) << "the sum is clipped";
  EXPECT_EQ(device.Mixer().Buffers().size(), 2u);
  a.reset();
  device.Advance(10);
  EXPECT_EQ(device.TakeOutput()[0], 20000);
  ASSERT_EQ(device.Mixer().Buffers().size(), 1u);
  // The rate shows which buffer is left: a played at 48000, b at 24000.
  EXPECT_EQ(device.Mixer().Buffers()[0].format.samples_per_sec, 24000u);
}

}  // namespace
