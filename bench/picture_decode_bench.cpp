// Decoding an 800x600 RGBA PNG: the picture loader against libpng alone
// (plain row reads into an RGBA buffer).
#include <benchmark/benchmark.h>

#include <vector>

#include "resources/image.h"
#include "screen_png.h"

namespace {

void BM_DecodeLibpngAlone(benchmark::State& state) {
  const std::vector<uint8_t>& png = bench::ScreenPng();
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  for (auto _ : state) {
    if (!bench::DecodeWithLibpng(png, &rgba, &rows)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(rgba.data());
  }
}
BENCHMARK(BM_DecodeLibpngAlone)->Unit(benchmark::kMillisecond);

void BM_DecodePicture32(benchmark::State& state) {
  const std::vector<uint8_t>& png = bench::ScreenPng();
  CImage32 image;
  for (auto _ : state) {
    if (image.LoadPngFromMemory(png.data(), png.size()) != 0) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image.GetPixels());
  }
}
BENCHMARK(BM_DecodePicture32)->Unit(benchmark::kMillisecond);

}  // namespace
