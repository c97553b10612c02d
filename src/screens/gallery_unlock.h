// The gallery-unlock record (data.dat): one flag byte per CG picture,
// memories scene and movie, 316 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int kCgFlagCount = 256;
constexpr int kMemoryFlagCount = 30;
constexpr int kMovieFlagCount = 30;
constexpr size_t kGalleryUnlockSize = kCgFlagCount + kMemoryFlagCount + kMovieFlagCount;

struct GalleryUnlockBlock {
  uint8_t cg[kCgFlagCount] = {};
  uint8_t memories[kMemoryFlagCount] = {};
  uint8_t movies[kMovieFlagCount] = {};

  void Clear() {
    std::memset(cg, 0, sizeof cg);
    std::memset(memories, 0, sizeof memories);
    std::memset(movies, 0, sizeof movies);
  }
};
