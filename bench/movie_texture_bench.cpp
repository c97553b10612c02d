// The movie renderer's share of a frame at 800x600: the 24-to-32-bit copy
// alone, and the copy with the upload into the write texture (a whole
// stream decoded and copied: movie_bench.cpp).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "movie/movie_texture.h"
#include "platform/gfx_device.h"
#include "platform/movie_decoder.h"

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

BENCHMARK(BM_MovieFrame800x600To32Bit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovieRenderSample800x600)->Unit(benchmark::kMicrosecond);

}  // namespace
