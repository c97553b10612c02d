// WAV files for test fixtures and the sample game's generated effects.
#pragma once

#include <cstdint>
#include <vector>

struct WavLayout {
  uint16_t format_tag = 1;     // PCM
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  // Size of the "fmt " chunk: 16 (plain), 18 (with the extra-size field)
  // or more (extra bytes after it, zero).
  uint32_t fmt_size = 16;
};

// "RIFF", "WAVE", the format chunk and a "data" chunk holding data.
std::vector<uint8_t> BuildWavFile(const WavLayout& layout, const std::vector<uint8_t>& data);

// The bytes of 16-bit samples, little-endian.
std::vector<uint8_t> PcmBytes16(const std::vector<int16_t>& samples);
