// The character layer's heaviest story frame: the background at rest and
// all three slots in the middle of a cross-fade, so both buffers of every
// slot are drawn (6 x 1216 cells of 16x16 over 1900 background cells), on
// the offscreen device. Read back (1) waits for the frame to be drawn;
// without it (0) the time is the game object's and the device's own work.
// And a character load: one picture read, decoded, cut and uploaded.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/adv.h"
#include "app/frame_loop.h"
#include "base/frame_context.h"
#include "base/input_devices.h"
#include "platform/gfx_device.h"
#include "platform/platform_clock.h"
#include "resources/pack_file.h"
#include "resources/sprite.h"
#include "screen_png.h"
#include "sound/sound_system.h"
#include "story_command.h"

namespace {

// A game object on the offscreen device with both layers set up.
struct LayerBench {
  std::unique_ptr<CGfxDevice> device;
  GameArchives archives;  // the game object reads them
  CSoundSystem sound;  // silent: no device
  CInputDevices no_input;  // the game object is built alone: no input, the real clock
  CRealClock clock;
  std::unique_ptr<CADV> adv;
  std::string error;

  bool Start() {
    device = CreateOffscreenGfxDevice(&error);
    if (!device) return false;
    SetFixedRenderState(device.get());
    device->SetSpriteDepth(0.9f);
    adv = std::make_unique<CADV>(archives, sound, no_input, clock);
    adv->SetDevice(device.get());
    adv->ShowMode(kModeStory);
    adv->LayerPictures().InitBG(adv->Device());
    adv->Story().Bg().ResetBGFade();
    adv->LayerPictures().InitChr(adv->Device());
    for (int slot = 0; slot < CChrLayer::kChrSlots; ++slot) adv->Story().Chr().ResetChrSlot(slot);
    return true;
  }
  ~LayerBench() { adv.reset(); }
};

void BM_StoryFrameCrossFadingCharacters(benchmark::State& state) {
  LayerBench bench;
  if (!bench.Start()) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  bench::ScreenArchive backgrounds({"BG\\first.png"}, &bench.archives.bg);
  bench::ScreenArchive characters({"CHR\\first.png", "CHR\\second.png"}, &bench.archives.chr);
  CADV& adv = *bench.adv;
  if (!backgrounds.ok() || !characters.ok() || !adv.Links().LoadBgPicture("BG\\first.png", 0)) {
    state.SkipWithError("no pictures");
    return;
  }
  for (int s = 0; s < CChrLayer::kChrSlots; ++s) {
    if (!adv.Links().LoadChrPicture(s, 0, "CHR\\first.png") || !adv.Links().LoadChrPicture(s, 1, "CHR\\second.png")) {
      state.SkipWithError("load failed");
      return;
    }
    bench::StoryCommand(adv, "@chr_setpos " + bench::ChrSlot(s) + "," + std::to_string(s * 2));
    bench::StoryCommand(adv, "@chr_show " + bench::ChrSlot(s));
  }
  // A cross-fade so long that the frames measured stay in its first phase,
  // half-way: one frame takes it there.
  bench::StoryCommand(adv, "@chr_change ABC,4000000");
  bench::TakeFrameTime(adv, 1000);
  bench::TakeFrameTime(adv, 2000000 / (adv.Links().EffectStep() / 1000));
  bench.device->BeginScene();
  {
    FrameContext frame{adv.Device(), adv.FrameInput(), adv.Settings().Record(), adv.FrameMs(), 0, adv.FrameStamp()};
    adv.StoryFrame().Flip(frame);
  }
  bench.device->EndScene();
  bench::TakeFrameTime(adv, 16);
  const CGfxDevice::Stats primed = bench.device->GetStats();
  std::vector<uint32_t> pixels;
  for (auto _ : state) {
    bench.device->Clear(true, 0xFF000000u, true, 1.0f);
    bench.device->BeginScene();
    FrameContext frame{adv.Device(), adv.FrameInput(), adv.Settings().Record(), adv.FrameMs(), 0, adv.FrameStamp()};
    adv.StoryFrame().Flip(frame);
    bench.device->EndScene();
    bench.device->Present();
    if (state.range(0)) bench.device->ReadBackBuffer(&pixels);
  }
  CGfxDevice::Stats stats = bench.device->GetStats();
  stats.draw_calls -= primed.draw_calls;
  stats.batches -= primed.batches;
  stats.quads -= primed.quads;
  stats.presents -= primed.presents;
  state.counters["draws/frame"] = static_cast<double>(stats.draw_calls) / static_cast<double>(stats.presents);
  state.counters["batches/frame"] = static_cast<double>(stats.batches) / static_cast<double>(stats.presents);
  state.counters["quads/frame"] = static_cast<double>(stats.quads) / static_cast<double>(stats.presents);
}
BENCHMARK(BM_StoryFrameCrossFadingCharacters)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_CharacterLoad(benchmark::State& state) {
  LayerBench bench;
  if (!bench.Start()) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  bench::ScreenArchive characters({"CHR\\first.png", "CHR\\second.png"}, &bench.archives.chr);
  if (!characters.ok()) {
    state.SkipWithError("no archive");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    // Two names by turns, so the name cache never answers.
    if (!bench.adv->Links().LoadChrPicture(0, 0, (i++ % 2) != 0 ? "CHR\\first.png" : "CHR\\second.png")) {
      state.SkipWithError("load failed");
      return;
    }
  }
}
BENCHMARK(BM_CharacterLoad)->Unit(benchmark::kMillisecond);

}  // namespace
