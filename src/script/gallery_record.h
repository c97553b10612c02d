// What the galleries offer: the unlock flags of data.dat (the script's
// commands set them as the story shows a CG, a memory or a movie) and the
// gallery configuration of system.pkd (script/gallery_config.h). The game
// keeps one for the whole run (gallery_record.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/gallery_config.h"
#include "script/gallery_unlock.h"

class CGalleryRecord {
 public:
  // Reads data.dat into the flags (a missing file leaves them as they are;
  // a short one fills what it holds, with a log line).
  void LoadGalleryData();
  // Writes the flags to data.dat, atomically.
  void SaveGalleryData();
  // Every flag locked (the default settings).
  void Clear() { gallery_unlock.Clear(); }

  // The flags; the setters unlock one (the caller saves).
  const GalleryUnlockBlock& Flags() const { return gallery_unlock; }
  void SetCgFlag(int index) { gallery_unlock.cg[index] = 1; }
  void SetMemory(int index) { gallery_unlock.memories[index] = 1; }
  void SetMovie(int index) { gallery_unlock.movies[index] = 1; }

  // Reads CONFIG\CGMODE.TXT, CONFIG\OMOIDEMODE.TXT and CONFIG\SOUNDMODE.TXT
  // of the system archive (in that order); lists beyond their limits are
  // cut, with a log line.
  void LoadGalleryConfig(const CPackFile& pack);
  // The CG flag index of a picture name (letter case of A-Z ignored), or
  // -1 when the CG list does not name it. A name listed twice gives its
  // first place.
  int FindCGListIndex(std::string name) const;
  // Counts, for every thumbnail, the names whose CG flag is set (the CG
  // gallery's labels, on entering it).
  void CountUnlockedCgs();

  const std::vector<CGListEntry>& CgList() const { return cg_list; }
  int32_t CgCount() const { return cg_count; }
  const std::vector<std::string>& CgFirstNames() const { return cg_first_names; }
  int32_t CgThumbnailCount() const { return cg_thumbnail_count; }
  const CGThumbnailCount& ThumbnailCounts(int32_t thumbnail) const { return cg_thumbnail_counts[thumbnail]; }
  int32_t MemoriesTotal() const { return memories_total; }
  int32_t MemoriesPerPage() const { return memories_per_page; }
  const SoundModeEntry& SoundEntry(int32_t index) const { return sound_entries[index]; }
  int32_t SoundCount() const { return sound_count; }

 private:
  GalleryUnlockBlock gallery_unlock;  // data.dat

  std::vector<CGListEntry> cg_list;         // every CG name, in file order
  int32_t cg_count = 0;                     // names in cg_list
  std::vector<std::string> cg_first_names;  // the first name of each thumbnail
  int32_t cg_thumbnail_count = 0;
  CGThumbnailCount cg_thumbnail_counts[kCgThumbnailTableSize] = {};
  int32_t memories_total = 0;  // memories thumbnails
  int32_t memories_per_page = 0;
  SoundModeEntry sound_entries[kSoundEntryLimit];
  int32_t sound_count = 0;
};
