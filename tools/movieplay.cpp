// movieplay [--headless [--sound]] [--step-ms M] [--level L] GAMEPATH
//
// Plays one movie of the game directory (the current directory; GAMEPATH
// as the game names it, "DATA\1\opening") the way the game shows it: in
// the 800x600 window with its sound on the default audio device at the
// movie level L (0..8, default 8), until it ends or the window is closed.
// With --headless it runs on the offscreen device, silent, on a fixed
// step of M milliseconds a frame (default 16); with --sound as well it
// plays its sound on the default audio device in real time instead (for
// example into a file: SDL_AUDIODRIVER=disk). Prints what it played.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/program_info.h"
#include "movie/movie_player.h"
#include "platform/gfx_device.h"
#include "platform/message_box.h"
#include "platform/platform_clock.h"
#include "platform/platform_window.h"
#include "resources/sprite.h"
#include "sound/sound_device.h"
#include "sound/sound_volume.h"

namespace {

constexpr char kUsage[] =
    "usage: movieplay [--headless [--sound]] [--step-ms M] [--level L] GAMEPATH\n"
    "       movieplay --help | --version\n"
    "\n"
    "Plays the movie GAMEPATH of the game in the current directory (\"DATA\\1\\opening\")\n"
    "in the 800x600 window with its sound at the movie level L (0..8, default 8).\n"
    "  --headless   on the offscreen device, silent, M ms a frame (default 16)\n"
    "  --sound      with --headless: its sound on the default audio device, in real time\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The fixed render state of the game's frame loop.
void SetFrameState(CGfxDevice* device) {
  device->SetRenderState(GfxState::AlphaBlendEnable, 1);
  device->SetRenderState(GfxState::SrcBlend, kBlendSrcAlpha);
  device->SetRenderState(GfxState::DestBlend, kBlendInvSrcAlpha);
  device->SetRenderState(GfxState::CullMode, kCullNone);
  device->SetTextureStageState(GfxStageState::ColorOp, kTopModulate);
  device->SetTextureStageState(GfxStageState::AlphaOp, kTopModulate);
}

}  // namespace

int main(int argc, char** argv) {
  if (const ProgramInfoRequest info = FindProgramInfoRequest(argc, argv); info != ProgramInfoRequest::kNone)
    return PrintProgramInfo(info, "movieplay", kUsage);
  bool headless = false;
  bool sound = false;
  int step_ms = 16;
  int level = 8;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--sound") {
      sound = true;
    } else if (arg == "--step-ms" && i + 1 < argc) {
      step_ms = std::atoi(argv[++i]);
    } else if (arg == "--level" && i + 1 < argc) {
      level = std::atoi(argv[++i]);
    } else if (path.empty() && !arg.empty() && arg[0] != '-') {
      path = arg;
    } else {
      return Usage();
    }
  }
  if (path.empty() || step_ms <= 0) return Usage();

  std::string error;
  std::unique_ptr<CSdlWindow> window;
  std::unique_ptr<CGfxDevice> device;
  CRealClock real_clock;
  CFixedStepClock fixed_clock(static_cast<uint32_t>(step_ms));
  CSoundDevice sound_device;
  MoviePlayerOptions options;
  options.clock = &real_clock;
  if (headless) {
    SetMessageBoxHeadless(true);
    device = CreateOffscreenGfxDevice(&error);
    if (sound && sound_device.Create(nullptr)) {
      options.audio_device = sound_device.GetDevice();
    } else {
      options.clock = &fixed_clock;
    }
  } else {
    window = CSdlWindow::Create("movieplay", &error);
    if (window) device = CreateWindowGfxDevice(window.get(), real_clock, &error);
    if (sound_device.Create(nullptr)) options.audio_device = sound_device.GetDevice();
  }
  if (!device) {
    std::fprintf(stderr, "movieplay: no drawing device: %s\n", error.c_str());
    return 1;
  }
  if (window) window->Show();
  SetFrameState(device.get());
  device->SetSpriteDepth(0.9f);

  CMoviePlayer player;
  if (player.Open(device.get(), path, static_cast<float>(EffectLevelPercent(level)), options) != MovieResult::kOk) {
    std::fprintf(stderr, "movieplay: %s does not play\n", path.c_str());
    return 1;
  }
  int32_t width, height, pitch;
  player.GetVideoSize(&width, &height, &pitch);
  float u, v;
  player.GetTexCoordExtent(&u, &v);
  const bool with_sound = player.GetAudioSink() != nullptr;
  CSprite quad;

  IClock* clock = &real_clock;
  const uint32_t start_ms = clock->NowMs();
  player.Run();
  int frames = 0;
  bool ended = false;
  bool closed = false;
  while (!ended && !closed && frames < 1000000) {
    WindowMessage message;
    while (window && window->PeekMessage(&message)) {
      if (message.type == WindowMessageType::kClose) closed = true;
    }
    device->Clear(true, 0xFF000000u, true, 1.0f);
    device->BeginScene();
    CDynamicTexture* front = player.GetRenderer()->GetFrontTexture();
    quad.Init(0, 0, kScreenWidth, kScreenHeight, 0.0f, v, u, 0.0f, front);
    quad.Draw(device.get(), 0, 0, kScreenWidth, kScreenHeight);
    ended = player.CheckStatus() == -1;
    device->EndScene();
    device->Present();
    ++frames;
    if (options.clock == &fixed_clock) {
      fixed_clock.AdvanceFrame();
    } else if (headless) {
      clock->SleepMs(static_cast<uint32_t>(step_ms));  // the offscreen device does not wait
    }
  }
  const int64_t shown = player.GetRenderer()->RenderedFrames();
  const uint32_t elapsed =
      options.clock == &fixed_clock ? static_cast<uint32_t>(frames) * step_ms : clock->NowMs() - start_ms;
  std::printf("%s: %dx%d, %s, %lld pictures in %d frames, %u ms%s\n", path.c_str(), width, height,
              with_sound ? "with sound" : "silent", static_cast<long long>(shown), frames, elapsed,
              ended ? ", played to its end" : ", stopped");
  player.Cleanup();
  sound_device.Release();
  return ended || closed ? 0 : 1;
}
