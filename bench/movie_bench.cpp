// Decoding and converting MPEG-1 video: an 800x600 stream, one core.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "movie/movie_texture.h"
#include "platform/movie_decoder.h"
#include "platform/movie_encoder.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kFrames = 100;

// A moving, textured picture, so that every frame carries real detail.
void FillMoving(int32_t frame, uint8_t* rgb, int32_t pitch) {
  for (int32_t y = 0; y < kHeight; ++y) {
    uint8_t* row = rgb + static_cast<size_t>(y) * pitch;
    for (int32_t x = 0; x < kWidth; ++x) {
      int32_t u = x + frame * 6;
      int32_t v = y + frame * 3;
      row[3 * x + 0] = static_cast<uint8_t>((u ^ v) & 0xFF);
      row[3 * x + 1] = static_cast<uint8_t>((u * 2 + v) & 0xFF);
      row[3 * x + 2] = static_cast<uint8_t>(((u - v) * 3) & 0xFF);
    }
  }
}

// The stream is encoded once, into a temporary folder removed at exit.
const std::string& BenchMovie() {
  static std::string path = [] {
    char dir[] = "/tmp/adv_movie_bench_XXXXXX";
    if (!mkdtemp(dir)) return std::string();
    std::string p = std::string(dir) + "/movie";
    MovieEncodeOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.fps = 25;
    o.frame_count = kFrames;
    o.video_kbps = 4000;
    o.fill_picture = FillMoving;
    std::string error;
    if (!EncodeMovie(p, o, &error)) {
      fprintf(stderr, "encoding failed: %s\n", error.c_str());
      return std::string();
    }
    static std::string cleanup_dir = dir;
    atexit([] {
      unlink((cleanup_dir + "/movie").c_str());
      rmdir(cleanup_dir.c_str());
    });
    return p;
  }();
  return path;
}

void RunDecode(benchmark::State& state, bool with_sound, bool copy_to_texels = false) {
  const std::string& path = BenchMovie();
  if (path.empty()) {
    state.SkipWithError("no movie");
    return;
  }
  CMovieFrame frame;
  std::vector<uint32_t> texels(static_cast<size_t>(kWidth) * kHeight);
  int64_t frames = 0;
  for (auto _ : state) {
    CMovieReader reader;
    if (reader.OpenPath(path) != MovieOpenResult::kOk) {
      state.SkipWithError("open failed");
      return;
    }
    reader.SetAudioEnabled(with_sound);
    while (reader.NextVideoFrame()) {
      reader.ConvertVideo(&frame);
      benchmark::DoNotOptimize(frame.bytes.data());
      if (copy_to_texels) {
        for (int r = 0; r < kHeight; ++r) {
          ConvertMovieRow32(frame.Row(r), texels.data() + static_cast<size_t>(r) * kWidth, kWidth);
        }
        benchmark::DoNotOptimize(texels.data());
      }
      ++frames;
      reader.ConsumePcm(reader.PcmBytes());
    }
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// Frames per second decoded and converted to bottom-up BGR24.
void BM_Movie800x600DecodeAndConvert(benchmark::State& state) { RunDecode(state, false); }
// The same with the sound decoded to 16-bit PCM as well.
void BM_Movie800x600DecodeAndConvertWithSound(benchmark::State& state) { RunDecode(state, true); }

// The same and the renderer's 24-to-32-bit copy into texels: a frame's
// CPU work but for the upload (movie_texture_bench.cpp).
void BM_Movie800x600DecodeConvertAndCopy(benchmark::State& state) { RunDecode(state, false, true); }

BENCHMARK(BM_Movie800x600DecodeAndConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Movie800x600DecodeAndConvertWithSound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Movie800x600DecodeConvertAndCopy)->Unit(benchmark::kMillisecond);

}  // namespace
