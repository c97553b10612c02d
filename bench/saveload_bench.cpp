// What entering the save/load screen costs (every slot file and thumbnail
// read, the thumbnails uploaded) and what a save costs (the back buffer
// reduced to the thumbnail, both files written atomically), in a game
// directory of full slots.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/adv.h"
#include "base/input_devices.h"
#include "platform/gfx_device.h"
#include "platform/platform_clock.h"
#include "sound/sound_system.h"

namespace {

// A temporary game directory as the current directory, removed afterwards.
class BenchGameDir {
 public:
  BenchGameDir() : old_(std::filesystem::current_path()) {
    std::string templ = (std::filesystem::temp_directory_path() / "adv-bench-XXXXXX").string();
    if (mkdtemp(templ.data()) != nullptr) path_ = templ;
    std::filesystem::current_path(path_);
  }
  ~BenchGameDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }

 private:
  std::filesystem::path old_;
  std::string path_;
};

std::vector<uint32_t> Screen() {
  std::vector<uint32_t> screen(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  return screen;
}

void BM_ScanFullSlots(benchmark::State& state) {
  BenchGameDir dir;
  std::string error;
  std::unique_ptr<CGfxDevice> device = CreateOffscreenGfxDevice(&error);
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  CSoundSystem sound;  // silent: no device
  GameArchives archives;
  CInputDevices no_input;  // the game object is built alone: no input, the real clock
  CRealClock clock;
  auto adv = std::make_unique<CADV>(archives, sound, no_input, clock);
  adv->SetDevice(device.get());
  CSaveLoadScreen& screen_of_slots = adv->SaveLoadScreen();
  const std::vector<uint32_t> screen = Screen();
  for (int slot = 0; slot < kSaveSlotCount; ++slot) {
    screen_of_slots.WriteSlot(slot);
    screen_of_slots.SaveThumbnail(SaveSlotMember(slot, "bmp"), false, &screen);
  }
  // A first scan makes every slot's thumbnail texture, which later scans
  // only upload into.
  screen_of_slots.ScanSlots(device.get());
  for (auto _ : state) {
    screen_of_slots.ScanSlots(device.get());
    benchmark::DoNotOptimize(screen_of_slots.Slot(kSaveSlotCount - 1).valid);
  }
  // The textures go before the device.
  adv.reset();
}
BENCHMARK(BM_ScanFullSlots)->Unit(benchmark::kMillisecond);

void BM_SaveSlotFiles(benchmark::State& state) {
  BenchGameDir dir;
  CSoundSystem sound;  // silent: no device
  GameArchives archives;
  CInputDevices no_input;  // the game object is built alone: no input, the real clock
  CRealClock clock;
  auto adv = std::make_unique<CADV>(archives, sound, no_input, clock);
  const std::vector<uint32_t> screen = Screen();
  MakeSaveFolder();
  for (auto _ : state) {
    adv->SaveLoadScreen().SaveThumbnail("SAVE\\0.bmp", false, &screen);
    benchmark::DoNotOptimize(adv->SaveLoadScreen().WriteSlot(0));
  }
}
BENCHMARK(BM_SaveSlotFiles)->Unit(benchmark::kMillisecond);

}  // namespace
