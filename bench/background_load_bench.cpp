// Loading a background as the layer does, the whole path: read an 800x600
// PNG member from an archive, decode it into the 16x16 cells of the
// background layer (256 to a 256x256 texture) and upload the eight
// textures. Each iteration also decodes the same bytes with libpng alone
// (in memory, plain row reads), so that vs_libpng is the ratio of the two
// in the same run: below 1 the whole load is faster than libpng's decode
// alone. Argument 0: a noisy RGBA picture; 1: the sample game's bg01.png.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx_device.h"
#include "resources/dynamic_texture.h"
#include "resources/pack_file.h"
#include "screen_png.h"
#include "script/layer_cells.h"

namespace {

constexpr int kColumns = 50, kRows = 38, kTextures = 8;
const char kMember[] = "BG\\bench.png";

struct Layer {
  std::unique_ptr<CGfxDevice> device;
  CDynamicTexture textures[kTextures];
  std::string error;

  bool Make() {
    device = CreateOffscreenGfxDevice(&error);
    if (!device) return false;
    for (CDynamicTexture& texture : textures) {
      if (!texture.Create(device.get(), 256, 256, GfxFormat::A8R8G8B8)) return false;
    }
    return true;
  }
};

bool LoadIntoLayer(const CPackFile& pack, Layer* layer) {
  CLayerCells cells(kColumns, kRows, kTextures, 800, 600);
  if (cells.Load(kMember, pack) != 0) return false;
  cells.Upload(layer->textures);
  return true;
}

void BM_BackgroundLoadWholePath(benchmark::State& state) {
  const std::vector<uint8_t>& png = bench::BenchPicture(state.range(0));
  state.SetLabel(bench::BenchPictureName(state.range(0)));
  bench::ScreenArchive archive({kMember}, nullptr, png);
  Layer layer;
  if (!archive.ok() || !layer.Make()) {
    state.SkipWithError(("set-up failed " + layer.error).c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  double whole = 0, alone = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const bool loaded = LoadIntoLayer(archive.pack(), &layer);
    const Clock::time_point loaded_at = Clock::now();
    const bool decoded = bench::DecodeWithLibpng(png, &rgba, &rows);
    const Clock::time_point decoded_at = Clock::now();
    if (!loaded || !decoded) {
      state.SkipWithError("load failed");
      break;
    }
    const double seconds = std::chrono::duration<double>(loaded_at - start).count();
    whole += seconds;
    alone += std::chrono::duration<double>(decoded_at - loaded_at).count();
    state.SetIterationTime(seconds);
  }
  if (alone > 0) {
    state.counters["vs_libpng"] = whole / alone;
    state.counters["libpng_ms"] = 1000.0 * alone / static_cast<double>(state.iterations());
  }
}
BENCHMARK(BM_BackgroundLoadWholePath)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The cutting and the uploads alone (a picture already decoded), to see
// their share of the whole.
void BM_BackgroundCutAndUpload(benchmark::State& state) {
  Layer layer;
  CImage32 picture;
  if (!layer.Make() || picture.LoadPngFromMemory(bench::ScreenPng().data(), bench::ScreenPng().size()) != 0) {
    state.SkipWithError(("set-up failed " + layer.error).c_str());
    return;
  }
  for (auto _ : state) {
    CLayerCells cells(kColumns, kRows, kTextures, 800, 600);
    if (!cells.Cut(picture)) {
      state.SkipWithError("cut failed");
      break;
    }
    cells.Upload(layer.textures);
  }
}
BENCHMARK(BM_BackgroundCutAndUpload)->Unit(benchmark::kMillisecond);

}  // namespace
