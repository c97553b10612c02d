// Save slot files, their labels and the thumbnail reduction (see the
// header).
#include "screens/save_slot.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/game_path.h"
#include "platform/gfx_device.h"
#include "platform/sjis_literal.h"
#include "platform/stored_file.h"
#include "resources/dib.h"

namespace {

constexpr const char* kSaveFolder = "SAVE";
constexpr size_t kLabelLimit = 255;

// The weekday characters, 0 = Sunday.
constexpr const char* kWeekdays[7] = {SJIS("日"), SJIS("月"), SJIS("火"), SJIS("水"), SJIS("木"), SJIS("金"), SJIS("土")};

// A tm_wday outside 0..6 gives an empty string, so the label shows "()" and the table is not read
// out of bounds.
const char* Weekday(const std::tm& t) { return t.tm_wday >= 0 && t.tm_wday < 7 ? kWeekdays[t.tm_wday] : ""; }

// snprintf into a string of at most kLabelLimit bytes.
template <typename... Args>
std::string FormatLabel(const char* format, Args... args) {
  char text[kLabelLimit + 1];
  // snprintf returns the length the whole text would have had, so a cut label still gives n >= 0;
  // only a negative n, a formatting error, yields the empty string. The cut counts bytes, not
  // characters.
  const int n = std::snprintf(text, sizeof text, format, args...);
  return n < 0 ? std::string() : std::string(text);
}

}  // namespace

std::string SaveSlotMember(int slot, const char* extension) {
  // No range check here: SaveSlotPath makes it before a path is resolved. Slot 3 with "dat" gives
  // SAVE\3.dat.
  return std::string(kSaveFolder) + "\\" + std::to_string(slot) + "." + extension;
}

bool MakeSaveFolder() {
  const std::string game_dir = GetWorkDir();
  std::string path;
  if (!ResolveGamePath(game_dir, kSaveFolder, &path, true)) return false;
  struct stat st;
  // Something already has the name: only a folder counts as success, and mkdir is not tried.
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  // EEXIST covers a folder made by someone else between the stat and this call.
  return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool SaveSlotPath(int slot, const char* extension, std::string* path, bool for_create) {
  // Slots such as -1 or 25 stop here, with *path left as it was.
  if (slot < 0 || slot >= kSaveSlotCount) return false;
  return ResolveGamePath(GetWorkDir(), SaveSlotMember(slot, extension), path, for_create);
}

SlotReadResult ReadSaveSlot(int slot, SaveRecord* record) {
  std::string path;
  if (!SaveSlotPath(slot, "dat", &path, false)) return SlotReadResult::kMissing;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return SlotReadResult::kMissing;
  uint8_t bytes[kSaveRecordSize];
  const size_t got = std::fread(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  // A short file cannot hold a whole record; it is refused like a wrong
  // version rather than read with whatever followed it in memory.
  if (got != sizeof bytes) return SlotReadResult::kRefused;
  // Built byte by byte, so the host's byte order does not matter: E8 03 00 00 gives 232 + 3 * 256
  // = 1000. The check comes before Deserialize, which keeps *record unchanged on a refusal.
  const uint32_t version = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  if (version != kSaveRecordVersion) return SlotReadResult::kRefused;
  record->Deserialize(bytes);
  return SlotReadResult::kOk;
}

bool WriteSaveSlot(int slot, const SaveRecord& record) {
  MakeSaveFolder();  // an existing folder is fine; a failure shows as the write failing
  std::string path;
  if (!SaveSlotPath(slot, "dat", &path, true)) return false;
  uint8_t bytes[kSaveRecordSize];
  record.Serialize(bytes);
  return WriteFileAtomic(path, bytes, sizeof bytes);
}

bool SaveSlotFileTime(int slot, int64_t* seconds, std::string* path) {
  // For a slot out of range the path stays empty; for a missing file it is rebuilt below.
  path->clear();
  if (!SaveSlotPath(slot, "dat", path, false)) {
    // Name the file the log line is about even when it is not there.
    if (slot >= 0 && slot < kSaveSlotCount) *path = GetWorkDir() + "/" + SaveSlotMember(slot, "dat");
    return false;
  }
  struct stat st;
  if (::stat(path->c_str(), &st) != 0) return false;
  *seconds = static_cast<int64_t>(st.st_mtime);
  return true;
}

std::string SaveSlotLabel(const std::tm& t, const std::string& comment) {
  // tm_year counts from 1900 and tm_mon from 0: 2010 is stored as 110, and 110 + 1900 - 2000
  // prints as "10" after the fixed "20". The date and time take 25 bytes, so the 255-byte cut
  // leaves the comment 230.
  return FormatLabel("20%02d/%02d/%02d(%s)\n%02d:%02d:%02d\n\n%s", t.tm_year + 1900 - 2000, t.tm_mon + 1, t.tm_mday,
                     Weekday(t), t.tm_hour, t.tm_min, t.tm_sec, comment.c_str());
}

std::string SaveSlotShortLabel(const std::tm& t) {
  return FormatLabel("%02d/%02d/%02d %02d:%02d:%02d(%s)", t.tm_year + 1900 - 2000, t.tm_mon + 1, t.tm_mday,
                     t.tm_hour, t.tm_min, t.tm_sec, Weekday(t));
}

std::tm SaveSlotLocalTime(int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm t{};
  localtime_r(&time, &t);
  return t;
}

bool ReduceScreenToThumbnail(const uint32_t* screen, CDIB* canvas) {
  // The loop below writes 160 * 120 pixels whatever the canvas holds, so its size must match
  // first.
  if (screen == nullptr || canvas->GetWidth() != kThumbnailWidth || canvas->GetHeight() != kThumbnailHeight)
    return false;
  canvas->CopyFromPixels(reinterpret_cast<const uint8_t*>(screen), kScreenWidth, kScreenHeight,
                         static_cast<size_t>(kScreenWidth) * 4, kThumbnailStep);
  uint8_t* pixels = canvas->GetPixels();
  // Byte 4 * i + 3 is the fourth of pixel i; this must follow the copy, which fills the pixels.
  for (int i = 0; i < kThumbnailWidth * kThumbnailHeight; ++i) pixels[4 * i + 3] = 0;
  return true;
}
