// A frame of the drawing device as a full scene draws it: about 12,000
// 16x16 sprite quads, a few textures, clear, present.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx_device.h"

namespace {

void BM_OffscreenFrame12000Quads(benchmark::State& state) {
  std::string error;
  auto device = CreateOffscreenGfxDevice(&error);
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int texture_count = static_cast<int>(state.range(0));
  std::vector<std::shared_ptr<CGfxTexture>> textures;
  std::vector<uint32_t> texels(256 * 256, 0xFF808080u);
  for (int i = 0; i < texture_count; ++i) {
    textures.push_back(device->CreateTexture(256, 256, GfxFormat::A8R8G8B8));
    textures.back()->Upload(texels.data());
  }
  device->SetRenderState(GfxState::AlphaBlendEnable, 1);
  device->SetRenderState(GfxState::SrcBlend, kBlendSrcAlpha);
  device->SetRenderState(GfxState::DestBlend, kBlendInvSrcAlpha);
  device->SetRenderState(GfxState::CullMode, kCullNone);
  device->SetTextureStageState(GfxStageState::AlphaOp, kTopModulate);
  constexpr int kQuads = 12000;
  for (auto _ : state) {
    device->Clear(true, 0xFF000000u, true, 1.0f);
    device->BeginScene();
    for (int i = 0; i < kQuads; ++i) {
      // Cells of a picture share a texture: 256 cells per 256x256 texture.
      device->SetTexture(textures[(i / 256) % texture_count]);
      // With range(2) set, the quads lie outside the screen: the time is
      // then the device's own work, without the software rasteriser's.
      float x = static_cast<float>((i % 50) * 16) - 0.5f + (state.range(2) ? 4000.0f : 0.0f);
      float y = static_cast<float>(((i / 50) % 38) * 16) - 0.5f;
      float u = static_cast<float>(i % 16) / 16.0f, v = static_cast<float>((i / 16) % 16) / 16.0f;
      GfxVertex q[4] = {{x, y, 0.9f, 1, 0xC0FFFFFFu, 0, u, v},
                        {x + 16, y, 0.9f, 1, 0xC0FFFFFFu, 0, u + 0.0625f, v},
                        {x, y + 16, 0.9f, 1, 0xC0FFFFFFu, 0, u, v + 0.0625f},
                        {x + 16, y + 16, 0.9f, 1, 0xC0FFFFFFu, 0, u + 0.0625f, v + 0.0625f}};
      device->DrawQuad(q);
    }
    device->EndScene();
    device->Present();
    // Wait for the frame to be drawn so the time is the whole frame's.
    std::vector<uint32_t> pixel;
    if (state.range(1)) device->ReadBackBuffer(&pixel);
  }
  auto stats = device->GetStats();
  state.counters["batches/frame"] = static_cast<double>(stats.batches) / static_cast<double>(stats.presents);
  state.SetItemsProcessed(state.iterations() * kQuads);
}
// Arguments: textures in use, read back each frame (1) or not (0), quads
// outside the screen (1) or on it (0).
BENCHMARK(BM_OffscreenFrame12000Quads)
    ->Args({1, 1, 0})
    ->Args({47, 1, 0})
    ->Args({47, 0, 0})
    ->Args({47, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The set-up's textures: 120 textures of 256x256 made (their texels all
// 0) on a new device, as the start-up makes them.
void BM_CreateTextures(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::string error;
    auto device = CreateOffscreenGfxDevice(&error);
    if (!device) {
      state.SkipWithError(error.c_str());
      return;
    }
    std::vector<std::shared_ptr<CGfxTexture>> textures;
    state.ResumeTiming();
    for (int i = 0; i < 120; ++i) textures.push_back(device->CreateTexture(256, 256, GfxFormat::A8R8G8B8));
    // Done when GL has made them.
    std::vector<uint32_t> pixels;
    device->ReadBackBuffer(&pixels);
    state.PauseTiming();
    textures.clear();
    device.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreateTextures)->Unit(benchmark::kMillisecond);

}  // namespace
