// The movie renderer's share of a frame at 800x600: the 24-to-32-bit copy
// alone, the copy with the upload into the write texture, and a whole
// decoded MPEG-1 stream through the decoder's conversion and the copy.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "movie/movie_texture.h"
#include "platform/gfx_device.h"
#include "platform/movie_decoder.h"
#include "platform/movie_encoder.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

CMovieFrame NoisyFrame() {
  CMovieFrame frame;
  frame.Reset(kWidth, kHeight);
  uint32_t x = 1;
  for (uint8_t& b : frame.bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 24);
  }
  frame.number = 0;
  return frame;
}

// The copy of one frame into texels, row by row.
void BM_MovieFrame800x600To32Bit(benchmark::State& state) {
  const CMovieFrame frame = NoisyFrame();
  std::vector<uint32_t> texels(static_cast<size_t>(kWidth) * kHeight);
  for (auto _ : state) {
    for (int r = 0; r < kHeight; ++r) {
      ConvertMovieRow32(frame.Row(r), texels.data() + static_cast<size_t>(r) * kWidth, kWidth);
    }
    benchmark::DoNotOptimize(texels.data());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// DoRenderSample: the copy and the upload into the offscreen device's
// 1024x1024 texture.
void BM_MovieRenderSample800x600(benchmark::State& state) {
  std::string error;
  auto device = CreateOffscreenGfxDevice(&error);
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  CMovieTexture renderer;
  renderer.SetDevice(device.get());
  MovieMediaType type;
  type.width = kWidth;
  type.height = kHeight;
  if (renderer.SetMediaType(&type) != MovieResult::kOk) {
    state.SkipWithError("no textures");
    return;
  }
  const CMovieFrame frame = NoisyFrame();
  for (auto _ : state) {
    if (renderer.DoRenderSample(&frame) != MovieResult::kOk) {
      state.SkipWithError("render failed");
      return;
    }
  }
  // The upload is flushed by reading back, once, so the GPU work counts.
  std::vector<uint32_t> pixels;
  device->ReadBackBuffer(&pixels);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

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

const std::string& StreamPath() {
  static std::string path = [] {
    char dir[] = "/tmp/adv_movie_texture_bench_XXXXXX";
    if (!mkdtemp(dir)) return std::string();
    std::string p = std::string(dir) + "/movie";
    MovieEncodeOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.frame_count = 100;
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

// Frames per second of an 800x600 stream, one core: decoding, the
// decoder's conversion to bottom-up 24-bit rows and the renderer's copy
// into texels (all but the upload, which the frame above measures).
void BM_MovieStream800x600DecodeConvertAndCopy(benchmark::State& state) {
  const std::string& path = StreamPath();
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
    while (reader.NextVideoFrame()) {
      reader.ConvertVideo(&frame);
      for (int r = 0; r < kHeight; ++r) {
        ConvertMovieRow32(frame.Row(r), texels.data() + static_cast<size_t>(r) * kWidth, kWidth);
      }
      benchmark::DoNotOptimize(texels.data());
      reader.ConsumePcm(reader.PcmBytes());
      ++frames;
    }
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MovieFrame800x600To32Bit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovieRenderSample800x600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovieStream800x600DecodeConvertAndCopy)->Unit(benchmark::kMillisecond);

}  // namespace
