// The gallery configuration read from system.pkd at start-up: the CG list
// (CONFIG\CGMODE.TXT), the memories page layout (CONFIG\OMOIDEMODE.TXT) and
// the music list (CONFIG\SOUNDMODE.TXT), with the limits the gallery
// screens and the unlock record rely on.
//
// Every file is tokenized like a script (blanks separate entries, "//"
// comments run to the line end); each entry is split at its commas into
// fields, empty fields kept:
//   CGMODE.TXT     one thumbnail per entry: its picture names; a name's
//                  place in the whole list is the index of its CG flag
//   OMOIDEMODE.TXT total,per-page (the last entry wins)
//   SOUNDMODE.TXT  title,file (the file under SOUND\BGM\)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CPackFile;

constexpr int kCgNameLimit = 256;         // one CG flag each
constexpr int kCgThumbnailLimit = 30;     // thumbnail pictures of the CG gallery
constexpr int kCgThumbnailTableSize = 60; // rows of the per-thumbnail counts
constexpr int kMemoriesTotalLimit = 19;   // thumbnail pictures of the memories gallery
constexpr int kMemoriesPerPageLimit = 12; // cells of a memories page
constexpr int kMemoriesPageLimit = 5;     // page tabs
constexpr int kSoundEntryLimit = 20;

struct CGListEntry {
  std::string name;        // as written in the file
  int32_t thumbnail = 0;   // index of the thumbnail (line) it belongs to
  int32_t position = 0;    // index within that thumbnail's names
};

struct CGThumbnailCount {
  int32_t unlocked = 0;  // names whose CG flag is set (the CG gallery counts them)
  int32_t names = 0;     // names of the thumbnail
};

struct SoundModeEntry {
  std::string title;  // shown in the sound gallery
  std::string file;   // music file name in the folder SOUND\BGM
};

// Reads a configuration member of the system archive into its entries in file
// order, each split into its fields. Line ends and empty tokens are no
// entries; a stray CR or LF byte inside a token (a file without CR LF line
// ends) separates entries too. False when the member cannot be loaded.
bool ReadConfigEntries(const std::string& member, const CPackFile& pack,
                       std::vector<std::vector<std::string>>* entries);

// Lower-cases A-Z byte by byte; every other byte (Shift-JIS trail bytes
// too) stays.
std::string LowerAsciiBytes(std::string text);
