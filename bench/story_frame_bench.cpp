// The whole story frame as the game draws it, on the offscreen device: the
// sample game set up in-process, both background channels in the middle of
// a cross-fade, 0, 1 or 3 characters standing, a full page of 90 glyphs
// with their drop shadows, the name plate with its name and the panel.
// Read back (1) waits for the frame to be drawn; without it (0) the time
// is the game object's and the driver's work on the main thread (the CPU
// column), the frame fence included. Counters: the draws the game made,
// the batches and quads the device sent to GL.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/adv.h"
#include "app/program.h"
#include "base/frame_context.h"
#include "base/input_devices.h"
#include "platform/gfx_device.h"
#include "platform/platform_input.h"
#include "platform/platform_window.h"
#include "resources/pack_file.h"
#include "sample_build.h"
#include "story_command.h"

namespace {

// A line of 30 two-byte characters: hiragana from the first one on.
std::string HiraganaLine(int first) {
  std::string line;
  for (int i = 0; i < CTEXTBOX::kMaxLineChars; ++i) {
    line += static_cast<char>(0x82);
    line += static_cast<char>(0x9F + (first + i) % 83);
  }
  return line;
}

// The sample game built into a temporary folder, its archives open and
// the game object set up on the offscreen device; the current folder is
// the game's while it lives.
class SampleStory {
 public:
  bool Start(std::string* error) {
    char folder[] = "/tmp/adv_bench_story_XXXXXX";
    if (mkdtemp(folder) == nullptr) return Fail(error, "no temporary folder");
    folder_ = folder;
    const std::string game = folder_ + "/game";
    SampleBuildOptions options;
    options.keep_player_files = false;
    if (!BuildSampleGame(std::string(ADV_SOURCE_DIR) + "/sample", game, options, error)) return false;
    old_dir_ = std::filesystem::current_path().string();
    if (chdir(game.c_str()) != 0) return Fail(error, "cannot enter the game folder");
    const struct {
      CPackFile* pack;
      const char* name;
    } packs[] = {{&archives_.system, "system.pkd"},
                 {&archives_.bg, "bg.pkd"},
                 {&archives_.chr, "chr.pkd"},
                 {&archives_.thumb, "thumb.pkd"}};
    for (const auto& p : packs) {
      if (!p.pack->Open(p.name)) return Fail(error, std::string(p.name) + " does not open");
    }
    std::unique_ptr<CGfxDevice> device = CreateOffscreenGfxDevice(error);
    if (!device) return false;
    program_ = std::make_unique<CProgram>(archives_, clock_);
    program_->Input().Initialize(&input_);
    if (!program_->Loop().AdoptDevice(std::move(device), &window_, true)) return Fail(error, "the device was not taken");
    window_.Show();
    program_->Loop().Initialize();
    return true;
  }

  ~SampleStory() {
    if (program_) program_->Loop().Cleanup();
    program_.reset();
    if (!old_dir_.empty() && chdir(old_dir_.c_str()) != 0) std::abort();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }

  CADV& adv() { return program_->Game(); }
  CGfxDevice* device() { return program_->Loop().GetDevice(); }

 private:
  static bool Fail(std::string* error, const std::string& what) {
    *error = what;
    return false;
  }

  std::string folder_, old_dir_;
  CRealClock clock_;
  CVirtualInputSource input_;
  CHeadlessWindow window_{&input_};
  GameArchives archives_;  // the program reads them
  std::unique_ptr<CProgram> program_;
};

void BM_StoryFrame(benchmark::State& state) {
  SampleStory story;
  std::string error;
  if (!story.Start(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  CADV& adv = story.adv();
  CGfxDevice* device = story.device();
  const int characters = static_cast<int>(state.range(0));
  if (!adv.Links().LoadBgPicture("BG\\bg01.png", 0) || !adv.Links().LoadBgPicture("BG\\bg02.png", 1)) {
    state.SkipWithError("background load failed");
    return;
  }
  const char* const kPictures[] = {"CHR\\chara_a1.png", "CHR\\chara_b1.png", "CHR\\chara_c1.png"};
  for (int s = 0; s < characters; ++s) {
    if (!adv.Links().LoadChrPicture(s, 0, kPictures[s])) {
      state.SkipWithError("character load failed");
      return;
    }
    bench::StoryCommand(adv, "@chr_setpos " + bench::ChrSlot(s) + "," + std::to_string(characters == 1 ? 2 : 2 * s));
    bench::StoryCommand(adv, "@chr_show " + bench::ChrSlot(s));
  }
  // The opening movie the set-up opened does not play here.
  adv.MovieFrame().DeletePlayer();
  adv.MovieFrame().StopShowing();
  adv.ShowMode(kModeStory);
  bench::TakeFrameTime(adv, 16);
  // A cross-fade so long that it runs through every frame measured.
  bench::StoryCommand(adv, "@bg_change 2000000000");
  // The page: three full lines typed, the speaker's name on its plate.
  adv.MessageWindow().ShowByScript();
  adv.MessageWindow().SetTextStyle(1);  // the drop shadow
  CTEXTBOX& box = adv.MessageWindow().Box();
  box.PutText(-1);
  for (int line = 0; line < CTEXTBOX::kLineCount; ++line) box.SetLine(line, HiraganaLine(30 * line));
  box.PutText(1);
  box.SetName(HiraganaLine(0).substr(0, 8));
  box.ShowNameWindow(1);

  if (box.GetGlyphCount() != CTEXTBOX::kMaxGlyphs) {
    state.SkipWithError("the page is not full");
    return;
  }
  const CGfxDevice::Stats before = device->GetStats();
  std::vector<uint32_t> pixels;
  for (auto _ : state) {
    adv.Story().State().StartEffectWait();
    adv.Story().State().SetScript(CStoryState::kScriptPageDone);
    device->Clear(true, 0xFF000000u, true, 1.0f);
    device->BeginScene();
    FrameContext frame{adv.Device(), adv.FrameInput(), adv.Settings().Record(), adv.FrameMs(), 0, adv.FrameStamp()};
    adv.StoryFrame().Flip(frame);
    device->EndScene();
    device->Present();
    if (state.range(1)) device->ReadBackBuffer(&pixels);
  }
  const CGfxDevice::Stats after = device->GetStats();
  const double frames = static_cast<double>(after.presents - before.presents);
  state.counters["draws/frame"] = static_cast<double>(after.draw_calls - before.draw_calls) / frames;
  state.counters["batches/frame"] = static_cast<double>(after.batches - before.batches) / frames;
  state.counters["quads/frame"] = static_cast<double>(after.quads - before.quads) / frames;
}
// Arguments: characters standing, read back each frame (1) or not (0).
BENCHMARK(BM_StoryFrame)
    ->ArgNames({"chars", "readback"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond);
// The same frame with the CPU time of the whole process: the rasteriser's
// threads included.
BENCHMARK(BM_StoryFrame)
    ->Name("BM_StoryFrameAllThreads")
    ->ArgNames({"chars", "readback"})
    ->Args({3, 1})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
