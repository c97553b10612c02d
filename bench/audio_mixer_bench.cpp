// The mixer's share of the audio thread: one output block of 1024 frames
// with a number of playing buffers at the rates the game's files use
// (music and voices at 44.1 kHz, effects at 22.05 kHz), looping.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio_device.h"

namespace {

void BM_MixOutputBlock(benchmark::State& state) {
  CNullAudioDevice device;
  std::vector<std::unique_ptr<CAudioBuffer>> buffers;
  for (int i = 0; i < state.range(0); ++i) {
    PcmFormat f;
    f.channels = i % 2 == 0 ? 2 : 1;
    f.samples_per_sec = i % 2 == 0 ? 44100 : 22050;
    f.bits_per_sample = 16;
    f.block_align = static_cast<uint16_t>(f.channels * 2);
    f.avg_bytes_per_sec = f.block_align * f.samples_per_sec;
    buffers.push_back(device.CreateBuffer(f, f.avg_bytes_per_sec * 2));
    std::vector<int16_t> noise(f.avg_bytes_per_sec);
    for (size_t k = 0; k < noise.size(); ++k) noise[k] = static_cast<int16_t>((k * 7919) & 0x3FFF);
    buffers.back()->Write(0, noise.data(), f.avg_bytes_per_sec * 2);
    buffers.back()->SetVolume(-600);
    buffers.back()->Play(true);
  }
  std::vector<int16_t> out(1024 * 2);
  for (auto _ : state) {
    device.Mixer().Render(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixOutputBlock)->Arg(1)->Arg(4)->Arg(17);

}  // namespace
