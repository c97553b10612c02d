// Loading a background as the layer does: read an 800x600 RGBA PNG member
// from an archive, decode it, cut it into 16x16 cells packed 256 to a
// 256x256 tile and upload each tile into its texture. Compare with
// BM_DecodeLibpngAlone (the same bytes decoded by libpng alone, in memory).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx_device.h"
#include "resources/dynamic_texture.h"
#include "resources/image.h"
#include "resources/pack_file.h"
#include "screen_png.h"

namespace {

constexpr int kColumns = 50, kRows = 38, kTextures = 8;
const char kMember[] = "BG\\bench.png";

// Cuts the picture's top-left 800x600 pixels into the cells of the
// background layer: cell n = 50r + c goes to texture n / 256 at tile
// position n mod 256; the last cell row is 8 pixels high.
bool CutAndUpload(const CImage32& picture, CImage32* tile, CDynamicTexture* textures) {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const int n = kColumns * r + c, t = n % 256;
      tile->Blit(picture, (t % 16) * 16, (t / 16) * 16, 16, r == kRows - 1 ? 8 : 16, 16 * c, 16 * r);
      if (t == 255) {
        if (textures[n / 256].Upload(*tile) != 0) return false;
        tile->Fill(0);
      }
    }
  }
  return textures[kTextures - 1].Upload(*tile) == 0;
}

struct Layer {
  std::unique_ptr<CGfxDevice> device;
  CDynamicTexture textures[kTextures];
  CImage32 picture, tile;
  std::string error;

  bool Make() {
    device = CreateOffscreenGfxDevice(&error);
    if (!device) return false;
    for (CDynamicTexture& texture : textures) {
      if (!texture.Create(device.get(), 256, 256, GfxFormat::A8R8G8B8)) return false;
    }
    return picture.Create(800, 600) && tile.Create(256, 256);
  }
};

void BM_BackgroundLoadWholePath(benchmark::State& state) {
  bench::ScreenArchive archive(kMember);
  Layer layer;
  if (!archive.ok() || !layer.Make()) {
    state.SkipWithError(("set-up failed " + layer.error).c_str());
    return;
  }
  for (auto _ : state) {
    if (layer.picture.LoadPngFromPack(kMember, archive.pack()) != 0 ||
        !CutAndUpload(layer.picture, &layer.tile, layer.textures)) {
      state.SkipWithError("load failed");
      break;
    }
    benchmark::DoNotOptimize(layer.picture.GetPixels());
  }
}
BENCHMARK(BM_BackgroundLoadWholePath)->Unit(benchmark::kMillisecond);

// The cutting and the uploads alone, to see their share of the whole.
void BM_BackgroundCutAndUpload(benchmark::State& state) {
  Layer layer;
  if (!layer.Make() || layer.picture.LoadPngFromMemory(bench::ScreenPng().data(), bench::ScreenPng().size()) != 0) {
    state.SkipWithError(("set-up failed " + layer.error).c_str());
    return;
  }
  for (auto _ : state) {
    if (!CutAndUpload(layer.picture, &layer.tile, layer.textures)) {
      state.SkipWithError("upload failed");
      break;
    }
  }
}
BENCHMARK(BM_BackgroundCutAndUpload)->Unit(benchmark::kMillisecond);

}  // namespace
