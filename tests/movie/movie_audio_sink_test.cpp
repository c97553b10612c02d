#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "movie/movie_audio_sink.h"
#include "platform/audio_device.h"

namespace {

// At the output rate and full volume the device reproduces the samples
// exactly, so what was heard can be compared with what was written.
MovieAudioFormat Stereo48k() {
  MovieAudioFormat f;
  f.sample_rate = 48000;
  f.channels = 2;
  f.bits_per_sample = 16;
  return f;
}

constexpr uint32_t kFrameBytes = 4;
constexpr uint32_t kRingBytes = 48000 * kFrameBytes;

// frames stereo frames of a ramp that starts at base and never hits zero.
std::vector<int16_t> Pattern(uint32_t frames, int16_t base) {
  std::vector<int16_t> s(static_cast<size_t>(frames) * 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(base + static_cast<int16_t>(i % 1000));
  return s;
}

size_t WriteSamples(CMovieAudioSink& sink, const std::vector<int16_t>& s) {
  return sink.Write(reinterpret_cast<const uint8_t*>(s.data()), s.size() * 2);
}

bool AllZero(const std::vector<int16_t>& s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (s[i] != 0) return false;
  return true;
}

TEST(MovieAudioSinkTest, StartMakesAStoppedRingAtTheMovieVolumeOrRefuses) {
  CNullAudioDevice device;
  struct Case {
    bool with_device;
    int32_t rate, channels, bits;
    bool ok;
  };
  const Case cases[] = {
      {true, 48000, 2, 16, true},  {true, 22050, 1, 16, true}, {true, 44100, 3, 16, false},
      {true, 44100, 2, 8, false},  {true, 50, 2, 16, false},   {false, 48000, 2, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " " << c.channels << " " << c.bits);
    CMovieAudioSink sink(c.with_device ? &device : nullptr, -20);
    MovieAudioFormat f;
    f.sample_rate = c.rate;
    f.channels = c.channels;
    f.bits_per_sample = c.bits;
    EXPECT_EQ(sink.Start(f), c.ok);
    EXPECT_EQ(sink.HasBuffer(), c.ok);
    const std::vector<AudioBufferInfo> buffers = device.Mixer().Buffers();
    ASSERT_EQ(buffers.size(), c.ok ? 1u : 0u);
    if (c.ok) {
      EXPECT_EQ(buffers[0].volume, -20);
      EXPECT_FALSE(buffers[0].playing);
      EXPECT_EQ(buffers[0].format.samples_per_sec, static_cast<uint32_t>(c.rate));
      EXPECT_EQ(buffers[0].size, static_cast<uint32_t>(c.rate) * c.channels * 2);  // one second
      EXPECT_EQ(sink.RingBytes(), buffers[0].size);
    }
    EXPECT_EQ(sink.PlayedBytes(), 0u);
  }
  EXPECT_TRUE(device.Mixer().Buffers().empty());
}

TEST(MovieAudioSinkTest, WriteTakesWhatFitsAndPlayedBytesFollowTheCursorAcrossTheRingEnd) {
  CNullAudioDevice device;
  CMovieAudioSink sink(&device, 0);
  ASSERT_TRUE(sink.Start(Stereo48k()));
  ASSERT_EQ(sink.RingBytes(), kRingBytes);

  // More than the ring: only a ring's worth is taken, in whole frames.
  const std::vector<int16_t> a = Pattern(60000, 100);
  EXPECT_EQ(WriteSamples(sink, a), kRingBytes);
  EXPECT_EQ(WriteSamples(sink, a), 0u);
  EXPECT_EQ(sink.PlayedBytes(), 0u);  // nothing has been mixed yet

  device.Advance(36000);  // three quarters of the ring
  EXPECT_EQ(sink.PlayedBytes(), 36000u * kFrameBytes);
  const uint8_t odd[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(sink.Write(odd, 6), kFrameBytes);  // whole frames only
  device.TakeOutput();
  sink.Close();

  // Data that wraps round the ring's end.
  ASSERT_TRUE(sink.Start(Stereo48k()));
  EXPECT_EQ(sink.PlayedBytes(), 0u);
  const std::vector<int16_t> c = Pattern(30000, 100);
  ASSERT_EQ(WriteSamples(sink, c), 30000u * kFrameBytes);
  device.Advance(24000);
  EXPECT_EQ(sink.PlayedBytes(), 24000u * kFrameBytes);
  const std::vector<int16_t> b = Pattern(40000, 3000);
  EXPECT_EQ(WriteSamples(sink, b), 40000u * kFrameBytes);
  device.Advance(30000);
  EXPECT_EQ(sink.PlayedBytes(), 54000u * kFrameBytes);
  device.Advance(30000);
  EXPECT_EQ(sink.PlayedBytes(), 70000u * kFrameBytes);  // ran dry: never past what was written

  // What was heard: c, then b, then silence.
  const std::vector<int16_t> out = device.TakeOutput();
  ASSERT_EQ(out.size(), 84000u * 2);
  EXPECT_EQ(std::memcmp(out.data(), c.data(), 30000 * kFrameBytes), 0);
  EXPECT_EQ(std::memcmp(out.data() + 30000 * 2, b.data(), 40000 * kFrameBytes), 0);
  EXPECT_TRUE(AllZero(out, 70000 * 2, out.size()));
}

TEST(MovieAudioSinkTest, RunningDryHoldsTheClockAndNeverPlaysOldDataAgain) {
  CNullAudioDevice device;
  CMovieAudioSink sink(&device, 0);
  ASSERT_TRUE(sink.Start(Stereo48k()));
  const std::vector<int16_t> a = Pattern(1200, 500);
  ASSERT_EQ(WriteSamples(sink, a), 1200u * kFrameBytes);
  device.Advance(2400);
  EXPECT_EQ(sink.PlayedBytes(), 1200u * kFrameBytes);
  EXPECT_EQ(sink.QueuedBytes(), 0u);
  // Longer than the ring: a cursor that went on round would play a again.
  device.Advance(100000);
  EXPECT_EQ(sink.PlayedBytes(), 1200u * kFrameBytes);
  std::vector<int16_t> out = device.TakeOutput();
  ASSERT_EQ(out.size(), 102400u * 2);
  EXPECT_EQ(std::memcmp(out.data(), a.data(), 1200 * kFrameBytes), 0);
  EXPECT_TRUE(AllZero(out, 1200 * 2, out.size()));

  // New data plays at once and counts from where the clock stopped.
  const std::vector<int16_t> b = Pattern(2000, 7000);
  ASSERT_EQ(WriteSamples(sink, b), 2000u * kFrameBytes);
  device.Advance(2000);
  EXPECT_EQ(sink.PlayedBytes(), 3200u * kFrameBytes);
  out = device.TakeOutput();
  ASSERT_EQ(out.size(), 2000u * 2);
  EXPECT_EQ(std::memcmp(out.data(), b.data(), 2000 * kFrameBytes), 0);

  // After the end of the data nothing more is taken; closing stops the
  // sound and keeps the count.
  sink.EndOfData();
  EXPECT_EQ(WriteSamples(sink, b), 0u);
  EXPECT_TRUE(sink.DataEnded());
  sink.Close();
  EXPECT_TRUE(device.Mixer().Buffers().empty());
  EXPECT_EQ(sink.PlayedBytes(), 3200u * kFrameBytes);
  EXPECT_EQ(WriteSamples(sink, b), 0u);
}

}  // namespace
