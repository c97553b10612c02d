// Decoding an 800x600 RGBA PNG: the picture loader against libpng alone
// (plain row reads into an RGBA buffer), on a noisy picture and on the
// sample game's bg01.png.
#include <benchmark/benchmark.h>

#include <vector>

#include "resources/image.h"
#include "screen_png.h"

namespace {

void BM_DecodeLibpngAlone(benchmark::State& state) {
  const std::vector<uint8_t>& png = bench::BenchPicture(state.range(0));
  state.SetLabel(bench::BenchPictureName(state.range(0)));
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  for (auto _ : state) {
    if (!bench::DecodeWithLibpng(png, &rgba, &rows)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(rgba.data());
  }
}
BENCHMARK(BM_DecodeLibpngAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DecodePicture32(benchmark::State& state) {
  const std::vector<uint8_t>& png = bench::BenchPicture(state.range(0));
  state.SetLabel(bench::BenchPictureName(state.range(0)));
  CImage32 image;
  for (auto _ : state) {
    if (image.LoadPngFromMemory(png.data(), png.size()) != 0) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image.GetPixels());
  }
}
BENCHMARK(BM_DecodePicture32)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
