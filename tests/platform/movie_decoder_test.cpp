/*
 * Encodes small movies into a temporary folder and plays them back through CMovieReader, which
 * hands out frames one by one, and CMovieDecoder, which shows them against a clock. Playback
 * follows a fixed order: OpenPath, Run, then per step Update, LockFrontFrame, UnlockFrontFrame and
 * an advance of the clock. Most pictures carry their frame number as a grey level, so a test can
 * compare the picture shown with the frame that ReferencePts and DueFrame say is due. The sinks
 * defined here stand in for a sound device, and when a decoder accepts one, the sink's played
 * position takes the place of the clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/movie_decoder.h"
#include "platform/movie_encoder.h"
#include "movie_timing.h"
#include "platform/platform_clock.h"
#include "temp_dir.h"

namespace {

class MovieTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
  // temporary folder.
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    dir_ = tmp_.path();
  }
  std::string Encode(const std::string& name, const MovieEncodeOptions& options) {
    std::string path = tmp_ / name;
    std::string error;
    // A failed encode is recorded but does not stop the test; the path is returned anyway.
    EXPECT_TRUE(EncodeMovie(path, options, &error)) << error;
    return path;
  }
  std::string WriteBytes(const std::string& name, const std::string& bytes) {
    return tmp_.Write(name, bytes);
  }
  TempDir tmp_;
  std::string dir_;
};

// Pictures whose left half is grey at a level that names the frame, so a
// decoded picture tells which frame it is.
constexpr int kLevelBase = 20;
// The step leaves room for coding loss while 50 frames still fit in a byte: frame 49 has level 20
// + 4 * 49 = 216. Frame 59 would reach 256 and wrap to 0, so numbered movies must stay below 60
// frames.
constexpr int kLevelStep = 4;

void FillNumbered(int32_t width, int32_t height, int32_t frame, uint8_t* rgb, int32_t pitch) {
  const uint8_t level = static_cast<uint8_t>(kLevelBase + kLevelStep * frame);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = rgb + static_cast<size_t>(y) * pitch;
    for (int32_t x = 0; x < width; ++x) {
      bool left = x < width / 2;
      row[3 * x + 0] = left ? level : 200;
      row[3 * x + 1] = left ? level : 30;
      row[3 * x + 2] = left ? level : 30;
    }
  }
}

// Reads one pixel in the middle of the grey half, far from the colour edge where compression
// smears. Rows are all alike and grey has equal channels, so neither row order nor channel order
// matters. Adding half a step rounds to the nearest frame: frame 3 is drawn at 32, and levels 30
// to 33 all give 3.
int FrameNumberShown(const CMovieFrame& frame) {
  const uint8_t* px = frame.Row(frame.height / 2) + 3 * (frame.width / 4);
  int level = (px[0] + px[1] + px[2]) / 3;
  return (level - kLevelBase + kLevelStep / 2) / kLevelStep;
}

MovieEncodeOptions NumberedMovie(int32_t frames) {
  MovieEncodeOptions o;
  o.width = 160;
  o.height = 120;
  o.fps = 25;
  o.frame_count = frames;
  o.fill_picture = [](int32_t n, uint8_t* rgb, int32_t pitch) { FillNumbered(160, 120, n, rgb, pitch); };
  return o;
}

TEST_F(MovieTest, EncodedMovieReportsItsFormat) {
  struct Case {
    int32_t width, height, fps, frames;
    bool audio;
    int32_t rate, channels;
    int32_t pitch;
    bool elementary;  // a bare video stream, without a system stream around it
  };
  // The pitch is three bytes per pixel rounded up to a multiple of four: 350 pixels need 1050
  // bytes and get 1052, while 320 pixels need 960 and get no padding.
  const Case cases[] = {
      {320, 240, 25, 25, true, 44100, 2, 960, false},
      {350, 200, 30, 15, true, 22050, 1, 1052, false},
      {176, 144, 24, 12, false, 0, 0, 528, false},
      {160, 120, 25, 30, false, 0, 0, 480, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    MovieEncodeOptions o;
    o.width = c.width;
    o.height = c.height;
    o.fps = c.fps;
    o.frame_count = c.frames;
    o.audio = c.audio;
    // A silent case lists rate and channels as 0, which is what the reader must report. The
    // encoder gets ordinary values instead.
    o.sample_rate = c.audio ? c.rate : 44100;
    o.channels = c.audio ? c.channels : 2;
    o.elementary = c.elementary;
    std::string path = Encode("movie", o);
    CMovieReader reader;
    ASSERT_EQ(reader.OpenPath(path), MovieOpenResult::kOk);
    const CMovieInfo& info = reader.Info();
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.pitch, c.pitch);
    EXPECT_EQ(MovieRowPitch(c.width), c.pitch);
    EXPECT_DOUBLE_EQ(info.FrameRate(), c.fps);
    // The frame time is rounded to the nearest millisecond: 24 frames per second give (1000 + 12)
    // / 24 = 42, and 30 give 1015 / 30 = 33.
    EXPECT_EQ(info.frame_ms, (1000 + c.fps / 2) / c.fps);
    EXPECT_EQ(info.has_audio, c.audio);
    EXPECT_EQ(info.sample_rate, c.rate);
    EXPECT_EQ(info.channels, c.channels);
    int frames = 0;
    int64_t last_pts = -1;
    CMovieFrame frame;
    while (reader.NextVideoFrame()) {
      ASSERT_TRUE(reader.ConvertVideo(&frame));
      EXPECT_EQ(frame.number, frames);
      if (frames == 0) {
        // The sound may start a little before the picture.
        EXPECT_GE(frame.pts_ms, 0);
        EXPECT_LT(frame.pts_ms, 60);
      } else {
        // At 30 frames per second the interval is 33.3 ms, so whole-millisecond steps of 33 and 34
        // both have to pass.
        EXPECT_NEAR(frame.pts_ms - last_pts, 1000.0 / c.fps, 1.0);
      }
      last_pts = frame.pts_ms;
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    // With the last frame behind it the reader has nothing left to convert, and must say so
    // instead of handing out the old picture again.
    EXPECT_FALSE(reader.ConvertVideo(&frame));
  }
}

TEST_F(MovieTest, FramesComeOutBottomUpInBlueGreenRedOrder) {
  // Top half red, bottom half blue; 350 pixels wide, so every row ends in
  // two bytes of padding (pitch 1052).
  MovieEncodeOptions o;
  o.width = 350;
  o.height = 200;
  o.frame_count = 3;
  o.audio = false;
  o.fill_picture = [](int32_t, uint8_t* rgb, int32_t pitch) {
    for (int32_t y = 0; y < 200; ++y) {
      for (int32_t x = 0; x < 350; ++x) {
        uint8_t* px = rgb + static_cast<size_t>(y) * pitch + 3 * x;
        px[0] = y < 100 ? 255 : 0;  // R
        px[1] = 0;                  // G
        px[2] = y < 100 ? 0 : 255;  // B
      }
    }
  };
  std::string path = Encode("redblue", o);

  CFixedStepClock clock(40);
  MovieDecoderOptions options;
  options.clock = &clock;
  CMovieDecoder decoder;
  ASSERT_EQ(decoder.OpenPath(path, options), MovieOpenResult::kOk);
  ASSERT_TRUE(decoder.Run());
  // The first Update brings frame 0 to the front. The frame then belongs to the decoder and is
  // used only between LockFrontFrame and UnlockFrontFrame.
  ASSERT_EQ(decoder.Update(), MovieStatus::kPlaying);
  bool changed = false;
  const CMovieFrame* frame = decoder.LockFrontFrame(&changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(frame->number, 0);
  ASSERT_EQ(frame->pitch, 1052);
  ASSERT_EQ(frame->bytes.size(), 1052u * 200);
  struct Probe {
    int32_t row;  // counted from the first row in memory
    bool blue;
  };
  // Memory row 0 is the bottom of the picture: blue; the last is the top.
  const Probe probes[] = {{0, true}, {50, true}, {149, false}, {199, false}};
  for (const Probe& p : probes) {
    // The columns at both ends of the row reveal a shift by a pixel or a wrong pitch, which the
    // middle of a flat colour would hide. The limits of 40 and 200 leave room for lossy coding.
    for (int32_t x : {0, 1, 175, 347, 348, 349}) {
      SCOPED_TRACE(testing::Message() << "row " << p.row << " x " << x);
      const uint8_t* px = frame->Row(p.row) + 3 * x;
      const int b = px[0], g = px[1], r = px[2];
      EXPECT_LT(g, 40);
      if (p.blue) {
        EXPECT_GT(b, 200);
        EXPECT_LT(r, 40);
      } else {
        EXPECT_GT(r, 200);
        EXPECT_LT(b, 40);
      }
    }
  }
  for (int32_t row = 0; row < 200; ++row) {
    // 350 pixels fill bytes 0 to 1049, so these two are the padding and must be zero.
    EXPECT_EQ(frame->Row(row)[1050], 0) << row;
    EXPECT_EQ(frame->Row(row)[1051], 0) << row;
  }
  decoder.UnlockFrontFrame();
}

TEST_F(MovieTest, PlaysToItsEndOnAFixedStepClock) {
  // 50 frames at 25 per second. The sound is there but no sink takes it, or
  // the sink refuses it: the movie then runs silent on the engine clock.
  std::string path = Encode("numbered", NumberedMovie(50));
  const std::vector<int64_t> pts = ReferencePts(path);
  ASSERT_EQ(pts.size(), 50u);
  // The last frame stays up for its own 40 ms, one frame at 25 per second, so the movie ends that
  // long after its last timestamp.
  const int64_t end_ms = pts.back() + 40;
  struct RefusingSink : IMovieAudioSink {
    bool Start(const MovieAudioFormat&) override { return false; }
    size_t Write(const uint8_t*, size_t) override {
      ADD_FAILURE() << "written after refusing";
      return 0;
    }
    uint64_t PlayedBytes() override {
      ADD_FAILURE() << "asked after refusing";
      return 0;
    }
  };
  struct Case {
    uint32_t step_ms;
    bool refusing_sink;
  };
  // Steps of 40 ms match the frame rate, 16 ms shows frames more than once, and 100 ms has to pass
  // over some. The last case repeats the first with a sink that refuses the sound.
  const Case cases[] = {{40, false}, {16, false}, {100, false}, {40, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step_ms);
    CFixedStepClock clock(c.step_ms, 123456);
    RefusingSink sink;
    MovieDecoderOptions options;
    options.clock = &clock;
    options.audio_sink = c.refusing_sink ? &sink : nullptr;
    CMovieDecoder decoder;
    ASSERT_EQ(decoder.OpenPath(path, options), MovieOpenResult::kOk);
    EXPECT_FALSE(decoder.PlaysAudio());
    EXPECT_EQ(decoder.Update(), MovieStatus::kNotRunning);
    ASSERT_TRUE(decoder.Run());
    std::set<int64_t> seen, expected_seen;
    int64_t last_number = -1;
    MovieStatus status = MovieStatus::kPlaying;
    for (int steps = 0; steps < 1000; ++steps) {
      status = decoder.Update();
      const int64_t t = decoder.TimeMs();
      // Movie time counts from 0 at the first Update, whatever the 123456 handed to the clock.
      EXPECT_EQ(t, static_cast<int64_t>(steps) * c.step_ms);
      bool changed = false;
      const CMovieFrame* frame = decoder.LockFrontFrame(&changed);
      // The newest frame due by now is in front, and its picture is that
      // frame's.
      const int64_t due = DueFrame(pts, t);
      EXPECT_EQ(frame->number, due) << "at " << t;
      EXPECT_EQ(frame->pts_ms, pts[due]);
      EXPECT_EQ(FrameNumberShown(*frame), due);
      // The flag is set only when the front frame differs from the one at the previous lock.
      // Starting last_number at -1 makes the first frame count as a change.
      EXPECT_EQ(changed, frame->number != last_number);
      last_number = frame->number;
      seen.insert(frame->number);
      expected_seen.insert(due);
      decoder.UnlockFrontFrame();
      // Leaving before the clock advances keeps TimeMs at the step that ended the movie, which the
      // checks below rely on.
      if (status != MovieStatus::kPlaying) break;
      clock.AdvanceFrame();
    }
    EXPECT_EQ(status, MovieStatus::kEnded);
    // Ended at the first step at or past the end of the last frame.
    EXPECT_GE(decoder.TimeMs(), end_ms);
    EXPECT_LT(decoder.TimeMs(), end_ms + c.step_ms);
    EXPECT_EQ(seen, expected_seen);
    if (c.step_ms <= 40) {
      EXPECT_EQ(seen.size(), 50u);  // every frame was shown
    }
    // Frames passed over count as well: the 100 ms case also reports 50, though fewer were seen in
    // front.
    EXPECT_EQ(decoder.PresentedFrames(), 50);
    EXPECT_EQ(decoder.Update(), MovieStatus::kEnded);
  }
}

// A sink that takes everything and plays exactly as far as the test says:
// asked for its position it waits until the decoder has written that far
// (or has said it is done), so the test never depends on thread timing.
class ScriptedSink : public IMovieAudioSink {
 public:
  // The format is kept because PlayMs needs it to turn time into bytes, so PlayMs has an effect on
  // playback only after Start.
  bool Start(const MovieAudioFormat& format) override {
    format_ = format;
    ++starts_;
    return true;
  }
  size_t Write(const uint8_t* data, size_t bytes) override {
    std::lock_guard<std::mutex> lock(mutex_);
    pcm_.insert(pcm_.end(), data, data + bytes);
    cv_.notify_all();
    return bytes;
  }
  void EndOfData() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++ends_;
    cv_.notify_all();
  }
  // The wait ends when the data reaches the target or EndOfData has been called. The result is
  // capped at the bytes received, so after the end of the sound the position stops there however
  // far the target runs ahead.
  uint64_t PlayedBytes() override {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [&] { return pcm_.size() >= target_ || ends_ > 0; });
    return std::min<uint64_t>(target_, pcm_.size());
  }
  // The target is a running total in bytes. For 16-bit stereo at 44100 Hz, which is 176400 bytes
  // per second, 30 ms add 5292.
  void PlayMs(int64_t ms) { target_ += static_cast<uint64_t>(ms) * format_.BytesPerSecond() / 1000; }
  std::vector<int16_t> Samples() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int16_t> out(pcm_.size() / 2);
    memcpy(out.data(), pcm_.data(), out.size() * 2);
    return out;
  }
  int Ends() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ends_;
  }

  MovieAudioFormat format_;
  int starts_ = 0;

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<uint8_t> pcm_;
  uint64_t target_ = 0;
  int ends_ = 0;
};

TEST_F(MovieTest, SoundGoesToTheSinkAndItsPositionDrivesThePicture) {
  MovieEncodeOptions o = NumberedMovie(50);
  o.sample_rate = 44100;
  o.channels = 2;
  o.fill_sound = MovieTone(440.0, 44100, 2);
  std::string path = Encode("tone", o);
  const std::vector<int64_t> pts = ReferencePts(path);
  ASSERT_EQ(pts.size(), 50u);

  CFixedStepClock clock(40);
  ScriptedSink sink;
  MovieDecoderOptions options;
  options.clock = &clock;
  options.audio_sink = &sink;
  CMovieDecoder decoder;
  ASSERT_EQ(decoder.OpenPath(path, options), MovieOpenResult::kOk);
  ASSERT_TRUE(decoder.PlaysAudio());
  EXPECT_EQ(sink.starts_, 1);
  EXPECT_EQ(sink.format_.sample_rate, 44100);
  EXPECT_EQ(sink.format_.channels, 2);
  EXPECT_EQ(sink.format_.bits_per_sample, 16);
  ASSERT_TRUE(decoder.Run());

  MovieStatus status = MovieStatus::kPlaying;
  int steps = 0;
  for (; steps < 200 && status == MovieStatus::kPlaying; ++steps) {
    status = decoder.Update();
    bool changed;
    const CMovieFrame* frame = decoder.LockFrontFrame(&changed);
    const int64_t t = decoder.TimeMs();
    // The picture follows the sound's position (30 ms per step here, so the
    // engine clock, which moves 40 ms a step, would give other frames).
    if (30 * steps < 1990) {
      // PlayMs comes after Update in each pass, so at step n the sink has been told to play 30 * n
      // ms. The check stops just short of two seconds, where the sound runs out.
      EXPECT_EQ(t, 30 * steps);  // the sound plays until about 2000
    }
    EXPECT_EQ(frame->number, DueFrame(pts, t)) << "at " << t;
    EXPECT_EQ(FrameNumberShown(*frame), frame->number);
    decoder.UnlockFrontFrame();
    sink.PlayMs(30);
    clock.AdvanceFrame();
  }
  EXPECT_EQ(status, MovieStatus::kEnded);
  EXPECT_GE(decoder.TimeMs(), pts.back() + 40);
  EXPECT_EQ(sink.Ends(), 1);
  EXPECT_EQ(decoder.PresentedFrames(), 50);

  // Two seconds of the tone, give or take the encoder's last frame.
  std::vector<int16_t> samples = sink.Samples();
  // The samples are interleaved stereo, so half their number is the count per channel.
  const double seconds = samples.size() / 2 / 44100.0;
  EXPECT_GE(seconds, 1.99);
  EXPECT_LE(seconds, 2.1);
  int crossings = 0;
  // Steps of 2 stay on the first channel. A tone crosses zero twice per cycle, so 440 Hz over two
  // seconds gives about 1760 crossings, and half of that divided by the seconds gives the pitch
  // back.
  for (size_t i = 2; i < samples.size(); i += 2) {
    if ((samples[i - 2] < 0) != (samples[i] < 0)) ++crossings;
  }
  EXPECT_NEAR(crossings / 2.0 / seconds, 440.0, 440.0 * 0.03);
}

TEST_F(MovieTest, ADamagedMoviePlaysWhatItCanAndEnds) {
  MovieEncodeOptions o = NumberedMovie(50);
  std::string path = Encode("whole", o);
  const std::string whole = ReadFileBytes(path);
  // The size check keeps the scribbling inside the file: two fifths of 20000 plus 3000 is 11000.
  ASSERT_GT(whole.size(), 20000u);
  std::string scribbled = whole;
  uint32_t x = 99;
  for (size_t i = whole.size() * 2 / 5; i < whole.size() * 2 / 5 + 3000; ++i) {
    // A fixed seed makes the same damage on every run, so a failure can be repeated.
    x = x * 1103515245u + 12345u;
    scribbled[i] = static_cast<char>(x >> 24);
  }
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut in half", whole.substr(0, whole.size() / 2)},
      {"scribbled over", scribbled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = WriteBytes("damaged", c.bytes);
    for (bool with_sink : {false, true}) {
      CFixedStepClock clock(40);
      ScriptedSink sink;
      MovieDecoderOptions options;
      options.clock = &clock;
      options.audio_sink = with_sink ? &sink : nullptr;
      CMovieDecoder decoder;
      ASSERT_EQ(decoder.OpenPath(damaged, options), MovieOpenResult::kOk);
      ASSERT_TRUE(decoder.Run());
      MovieStatus status = MovieStatus::kPlaying;
      // 500 steps of 40 ms cover 20 seconds for a movie of two, so a decoder stuck on the damage
      // leaves the status at kPlaying and fails below. With the sink the decoder must also call
      // EndOfData, or PlayedBytes would wait forever once the target passes the data.
      for (int step = 0; step < 500 && status == MovieStatus::kPlaying; ++step) {
        status = decoder.Update();
        sink.PlayMs(40);
        clock.AdvanceFrame();
      }
      EXPECT_EQ(status, MovieStatus::kEnded);
      // How many frames survive depends on where the damage falls, so only loose bounds are
      // checked.
      EXPECT_GT(decoder.PresentedFrames(), 5);
      EXPECT_LE(decoder.PresentedFrames(), 50);
    }
  }
}

// A sink that never plays and takes nothing, like a stalled device.
struct StalledSink : IMovieAudioSink {
  bool Start(const MovieAudioFormat&) override { return true; }
  // Returning 0 means that no byte was taken, so the decoder is left with sound it cannot deliver.
  // Stopping must work in that state too.
  size_t Write(const uint8_t*, size_t) override { return 0; }
  uint64_t PlayedBytes() override { return 0; }
};

TEST_F(MovieTest, StoppingOrDeletingARunningDecoderDoesNotWaitForTheEnd) {
  // The clock never moves on (or the sound never plays), so a decoder that
  // waited for the movie to end would never return.
  std::string path = Encode("long", NumberedMovie(50));
  struct Case {
    bool stalled_sink;
    bool stop_first;
  };
  for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "stalled " << c.stalled_sink << " stop " << c.stop_first);
    CFixedStepClock clock(16);
    StalledSink sink;
    MovieDecoderOptions options;
    options.clock = &clock;
    options.audio_sink = c.stalled_sink ? &sink : nullptr;
    // The decoder lives on the heap so that reset() below destroys it at a chosen point, either
    // still running or already stopped.
    auto decoder = std::make_unique<CMovieDecoder>();
    ASSERT_EQ(decoder->OpenPath(path, options), MovieOpenResult::kOk);
    EXPECT_EQ(decoder->PlaysAudio(), c.stalled_sink);
    ASSERT_TRUE(decoder->Run());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(decoder->Update(), MovieStatus::kPlaying);
    if (c.stop_first) {
      // Stop is final: Update reports kStopped and Run refuses to start again, but the front frame
      // can still be locked and is still frame 0.
      decoder->Stop();
      EXPECT_EQ(decoder->Update(), MovieStatus::kStopped);
      EXPECT_FALSE(decoder->Run());
      bool changed;
      const CMovieFrame* frame = decoder->LockFrontFrame(&changed);
      EXPECT_EQ(frame->number, 0);
      decoder->UnlockFrontFrame();
    }
    decoder.reset();
  }
}

TEST_F(MovieTest, FilesThatAreNotPlayableMoviesFailToOpenWithTheirReason) {
  MovieEncodeOptions sound_only;
  sound_only.video = false;
  sound_only.audio_ms = 500;
  std::string random_bytes;
  uint32_t x = 12345;
  for (int i = 0; i < 20000; ++i) {
    x = x * 1103515245u + 12345u;
    random_bytes.push_back(static_cast<char>(x >> 24));
  }
  struct Case {
    std::string name;
    std::string path;
    MovieOpenResult expected;
  };
  const Case cases[] = {
      {"missing", dir_ + "/no_such_movie", MovieOpenResult::kFileNotFound},
      {"directory", dir_, MovieOpenResult::kFileNotFound},
      {"empty", WriteBytes("empty", ""), MovieOpenResult::kNotAMovie},
      {"text", WriteBytes("text", std::string(4000, 'x') + "not a movie\n"), MovieOpenResult::kNotAMovie},
      {"random", WriteBytes("random", random_bytes), MovieOpenResult::kNotAMovie},
      // Formats that would make the library open other files or addresses.
      {"playlist",
       WriteBytes("playlist", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" + dir_ +
                                  "/sound_only\n#EXT-X-ENDLIST\n"),
       MovieOpenResult::kNotAMovie},
      {"concat", WriteBytes("concat", "ffconcat version 1.0\nfile '" + dir_ + "/sound_only'\n"),
       MovieOpenResult::kNotAMovie},
      {"sound only", Encode("sound_only", sound_only), MovieOpenResult::kNoVideo},
  };
  // By now the table has been built, so the sound_only file named by the playlist and concat texts
  // exists. A reader that followed the reference would find a real file there, and kNotAMovie
  // shows that it did not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMovieReader reader;
    EXPECT_EQ(reader.OpenPath(c.path), c.expected);
    EXPECT_FALSE(reader.IsOpen());
    CMovieDecoder decoder;
    EXPECT_EQ(decoder.OpenPath(c.path, MovieDecoderOptions()), c.expected);
    EXPECT_FALSE(decoder.Run());
    EXPECT_EQ(decoder.Update(), MovieStatus::kNotRunning);
  }
  CMovieReader reader;
  EXPECT_EQ(reader.Open(nullptr), MovieOpenResult::kFileNotFound);
  std::set<std::string> texts;
  for (MovieOpenResult r : {MovieOpenResult::kFileNotFound, MovieOpenResult::kNotAMovie,
                            MovieOpenResult::kNoVideo, MovieOpenResult::kUnsupportedVideo,
                            MovieOpenResult::kDecoderFailed}) {
    texts.insert(MovieOpenResultText(r));
  }
  // A set drops duplicates, so a size of 5 proves that the five failures have five different
  // texts.
  EXPECT_EQ(texts.size(), 5u);
}

}  // namespace
