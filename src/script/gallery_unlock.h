// The gallery-unlock record and its file data.dat: one flag byte per CG
// picture, memories scene and movie, 316 bytes, no header, not scrambled.
//
//   0..255    CG flags: flag i belongs to name i of the CG list
//   256..285  memories flags: flag n - 1 belongs to memory n
//   286..315  movie flags
//
// A flag is 0 (locked) or 1 (unlocked); any value other than 0 reads as
// unlocked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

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

  void Serialize(uint8_t out[kGalleryUnlockSize]) const;
  // Takes the first size bytes (at most the record's 316); the rest keeps
  // its contents.
  void Deserialize(const uint8_t* in, size_t size);
};

// Reads data.dat into *block. A file shorter than the record fills only
// its own length (with a log line); a longer one gives its first 316
// bytes. False (and *block unchanged) when the file cannot be opened.
bool LoadGalleryFile(const std::string& path, GalleryUnlockBlock* block);

// Writes the record atomically. False (with a log line, the old file kept)
// when it cannot be written.
bool SaveGalleryFile(const std::string& path, const GalleryUnlockBlock& block);
