// A story frame of the background layer in the middle of a cross-fade:
// both channels, 3800 cells of 16x16, drawn as the story frame draws the
// layers, on the offscreen device. Read back (1) waits for the frame to be
// drawn, so the time is the whole frame's; without it (0) the time is the
// game object's and the device's own work.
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
#include "sound/sound_system.h"
#include "screen_png.h"
#include "story_command.h"

namespace {

void BM_StoryFrameCrossFadingBackground(benchmark::State& state) {
  std::string error;
  std::unique_ptr<CGfxDevice> device = CreateOffscreenGfxDevice(&error);
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  GameArchives archives;
  bench::ScreenArchive archive({"BG\\first.png", "BG\\second.png"}, &archives.bg);
  if (!archive.ok()) {
    state.SkipWithError("no archive");
    return;
  }
  SetFixedRenderState(device.get());
  device->SetSpriteDepth(0.9f);
  CSoundSystem sound;  // silent: no device
  CInputDevices no_input;  // the game object is built alone: no input, the real clock
  CRealClock clock;
  auto adv = std::make_unique<CADV>(archives, sound, no_input, clock);
  adv->SetDevice(device.get());
  adv->ShowMode(kModeStory);
  adv->LayerPictures().InitBG(adv->Device());
  adv->Story().Bg().ResetBGFade();
  if (!adv->Links().LoadBgPicture("BG\\first.png", 0) || !adv->Links().LoadBgPicture("BG\\second.png", 1)) {
    state.SkipWithError("load failed");
    return;
  }
  bench::TakeFrameTime(*adv, 16);
  // A cross-fade so long that it runs through every frame measured.
  bench::StoryCommand(*adv, "@bg_change 2000000000");
  std::vector<uint32_t> pixels;
  for (auto _ : state) {
    adv->Story().State().StartEffectWait();
    device->Clear(true, 0xFF000000u, true, 1.0f);
    device->BeginScene();
    FrameContext frame{adv->Device(), adv->FrameInput(), adv->Settings().Record(), adv->FrameMs(), 0, adv->FrameStamp()};
    adv->StoryFrame().Flip(frame);
    device->EndScene();
    device->Present();
    if (state.range(0)) device->ReadBackBuffer(&pixels);
  }
  const CGfxDevice::Stats stats = device->GetStats();
  state.counters["draws/frame"] = static_cast<double>(stats.draw_calls) / static_cast<double>(stats.presents);
  state.counters["batches/frame"] = static_cast<double>(stats.batches) / static_cast<double>(stats.presents);
  state.counters["quads/frame"] = static_cast<double>(stats.quads) / static_cast<double>(stats.presents);
  adv.reset();
}
BENCHMARK(BM_StoryFrameCrossFadingBackground)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
