// The gallery-unlock record's bytes and its file.
#include "script/gallery_unlock.h"

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "platform/stored_file.h"

// The parameter is a plain pointer despite its array form, so the caller must supply room for
// kGalleryUnlockSize bytes. The three copies fill it without gaps: 256 + 30 + 30 = 316.
void GalleryUnlockBlock::Serialize(uint8_t out[kGalleryUnlockSize]) const {
  std::memcpy(out, cg, sizeof cg);
  std::memcpy(out + kCgFlagCount, memories, sizeof memories);
  std::memcpy(out + kCgFlagCount + kMemoryFlagCount, movies, sizeof movies);
}

void GalleryUnlockBlock::Deserialize(const uint8_t* in, size_t size) {
  uint8_t bytes[kGalleryUnlockSize];
  // The current flags go into the buffer first, so a short input replaces only its own length.
  // With 260 bytes, all 256 CG flags and the first 4 memories flags change; the other 26 and the
  // 30 movie flags come back as they were.
  Serialize(bytes);
  // An empty file gives no bytes at all (and may give no pointer).
  if (size > 0) std::memcpy(bytes, in, std::min(size, kGalleryUnlockSize));
  std::memcpy(cg, bytes, sizeof cg);
  std::memcpy(memories, bytes + kCgFlagCount, sizeof memories);
  std::memcpy(movies, bytes + kCgFlagCount + kMemoryFlagCount, sizeof movies);
}

bool LoadGalleryFile(const std::string& path, GalleryUnlockBlock* block) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes)) return false;
  if (bytes.size() < kGalleryUnlockSize) {
    LogMessage(1, "data.dat holds " + std::to_string(bytes.size()) + " of " + std::to_string(kGalleryUnlockSize) +
                      " bytes; the flags after them stay as they were");
  }
  // A short file still counts as loaded; with zero bytes the block stays unchanged and the result
  // is true.
  block->Deserialize(bytes.data(), bytes.size());
  return true;
}

bool SaveGalleryFile(const std::string& path, const GalleryUnlockBlock& block) {
  uint8_t bytes[kGalleryUnlockSize];
  block.Serialize(bytes);
  if (WriteFileAtomic(path, bytes, sizeof bytes)) return true;
  LogMessage(2, "data.dat cannot be written; the unlocked flags of this run are not kept");
  return false;
}
