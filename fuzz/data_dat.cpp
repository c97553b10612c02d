// The gallery-unlock file data.dat: the flags it holds are the ones read,
// the others stay as they were.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "script/gallery_unlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  const std::string path = FuzzWriteFile("data.dat", data, size);
  GalleryUnlockBlock block;
  std::memset(block.movies, 0x5A, sizeof block.movies);
  if (!LoadGalleryFile(path, &block)) FuzzFail("data.dat cannot be read");
  uint8_t bytes[kGalleryUnlockSize];
  block.Serialize(bytes);
  const size_t taken = std::min(size, kGalleryUnlockSize);
  if (std::memcmp(bytes, data, taken) != 0) FuzzFail("data.dat's flags are not the file's");
  for (size_t i = std::max(taken, kGalleryUnlockSize - kMovieFlagCount); i < kGalleryUnlockSize; ++i)
    if (bytes[i] != 0x5A) FuzzFail("a flag beyond a short data.dat changed");
  FuzzEndInput();
  return 0;
}
