// The gallery configuration files and the unlock record's file, as the
// gallery record reads and writes them.
#include <algorithm>
#include <cstdio>

#include "base/log.h"
#include "platform/game_path.h"
#include "platform/sjis_literal.h"
#include "resources/sjis_text.h"
#include "script/gallery_record.h"
#include "script/script_number.h"
#include "script/script_tokens.h"

namespace {

const char kCgModeFile[] = "CONFIG\\CGMODE.TXT";
const char kMemoriesFile[] = "CONFIG\\OMOIDEMODE.TXT";
const char kSoundModeFile[] = "CONFIG\\SOUNDMODE.TXT";

// data.dat of the game directory; false when the directory is not usable.
bool GalleryDataPath(std::string* path) { return ResolveGamePath(GetWorkDir(), "data.dat", path, true); }

void LogLoadFailure(const char* file) {
  LogMessage(2, std::string(SJIS("コンフィグファイル ")) + file + SJIS(" の読み込みに失敗しました"));
}

void LogCut(const char* file, const std::string& what) { LogMessage(1, std::string(file) + ": " + what); }

}  // namespace

std::string LowerAsciiBytes(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The token EOF ends the reading. The caller's list is cleared only after the member has loaded,
// so a failed load leaves its old contents, while a good one never mixes in entries of the file
// read before.
bool ReadConfigEntries(const std::string& member, const CPackFile& pack,
                       std::vector<std::vector<std::string>>* entries) {
  CScriptTokens tokens;
  if (!tokens.Load(member, pack)) return false;
  entries->clear();
  const CSjisText sjis;
  for (std::string token = tokens.NextToken(); token != "EOF"; token = tokens.NextToken()) {
    size_t start = 0;
    // Cuts the token at each CR or LF. For "a,b\nc" the first piece ends at 3 and the next starts
    // at 4; that one finds no line end, so end becomes the size 5, start becomes 6 and the loop
    // stops. An empty piece, as between CR and LF, adds nothing.
    while (start <= token.size()) {
      size_t end = token.find_first_of("\r\n", start);
      if (end == std::string::npos) end = token.size();
      if (end > start) {
        entries->emplace_back();
        sjis.Split(token.substr(start, end - start), entries->back());
      }
      start = end + 1;
    }
  }
  return true;
}

void CGalleryRecord::LoadGalleryData() {
  std::string path;
  // With no usable directory the flags stay as they are and nothing is logged here; the save does
  // log it.
  if (GalleryDataPath(&path)) LoadGalleryFile(path, &gallery_unlock);
}

void CGalleryRecord::SaveGalleryData() {
  std::string path;
  if (!GalleryDataPath(&path)) {
    LogMessage(2, "data.dat: the game directory cannot be used; the unlocked flags of this run are not kept");
    return;
  }
  SaveGalleryFile(path, gallery_unlock);
}

// Scans from the front and lowers both sides, so the result is the position in the list, which is
// also the index into the CG flags.
int CGalleryRecord::FindCGListIndex(std::string name) const {
  const std::string lowered = LowerAsciiBytes(std::move(name));
  for (int i = 0; i < cg_count && i < static_cast<int>(cg_list.size()); ++i) {
    if (LowerAsciiBytes(cg_list[static_cast<size_t>(i)].name) == lowered) return i;
  }
  return -1;
}

void CGalleryRecord::CountUnlockedCgs() {
  // The counts start again from zero, since this runs on every entry to the gallery and would
  // otherwise add up.
  for (CGThumbnailCount& counts : cg_thumbnail_counts) counts.unlocked = 0;
  // The index serves both the name list and the flag array, so it is held below the size of each.
  for (int i = 0; i < cg_count && i < static_cast<int>(cg_list.size()) && i < kCgFlagCount; ++i) {
    const int32_t thumbnail = cg_list[static_cast<size_t>(i)].thumbnail;
    if (gallery_unlock.cg[i] != 0 && thumbnail >= 0 && thumbnail < kCgThumbnailTableSize)
      ++cg_thumbnail_counts[thumbnail].unlocked;
  }
}

// The three files are handled independently. One that cannot be loaded is logged and leaves its
// own settings at their former values, and the others are still read.
void CGalleryRecord::LoadGalleryConfig(const CPackFile& pack) {
  std::vector<std::vector<std::string>> entries;

  // The CG list: one thumbnail per entry. Names past the flags and
  // thumbnails past the gallery's pictures are left out from the end, so
  // the flags of the names before them keep their places.
  if (!ReadConfigEntries(kCgModeFile, pack, &entries)) {
    LogLoadFailure(kCgModeFile);
  } else {
    cg_list.clear();
    cg_first_names.clear();
    cg_count = 0;
    int thumbnails = 0;
    int dropped_names = 0;
    int dropped_thumbnails = 0;
    for (const std::vector<std::string>& fields : entries) {
      // Skipped entries are still walked to the end, so that the log can give the full number of
      // names and thumbnails left out.
      if (thumbnails == kCgThumbnailLimit || cg_count == kCgNameLimit) {
        ++dropped_thumbnails;
        dropped_names += static_cast<int>(fields.size());
        continue;
      }
      int kept = 0;
      for (const std::string& field : fields) {
        // An entry that crosses the limit keeps the names that fit: with 254 names already listed,
        // an entry of five keeps two, drops three and still counts as a thumbnail.
        if (cg_count == kCgNameLimit) {
          ++dropped_names;
          continue;
        }
        cg_list.push_back({field, thumbnails, kept});
        ++cg_count;
        ++kept;
      }
      // The check at the top of the loop left room for at least one name, so the first field is
      // always among those kept.
      cg_first_names.push_back(fields.front());
      cg_thumbnail_counts[thumbnails].names = kept;
      ++thumbnails;
    }
    LogMessage(0, SJIS("CGモード 全CG数 ") + std::to_string(cg_count) + SJIS("枚/サムネイル枚数 ") + std::to_string(thumbnails) +
                      SJIS("枚"));
    if (dropped_names > 0)
      LogCut(kCgModeFile, std::to_string(dropped_names) + " names beyond the " + std::to_string(kCgNameLimit) +
                              " CG flags or the " + std::to_string(kCgThumbnailLimit) + " thumbnails are left out");
    if (dropped_thumbnails > 0)
      LogCut(kCgModeFile, std::to_string(dropped_thumbnails) + " thumbnails beyond the limits are left out");
    cg_thumbnail_count = thumbnails;
  }

  // The memories layout: the last entry wins; the total is kept to the
  // gallery's pictures and its five pages.
  if (!ReadConfigEntries(kMemoriesFile, pack, &entries)) {
    LogLoadFailure(kMemoriesFile);
  } else {
    for (const std::vector<std::string>& fields : entries) {
      if (fields.size() < 2) {
        LogCut(kMemoriesFile, "the entry " + fields.front() + " has no per-page count and is left out");
        continue;
      }
      memories_total = ScriptDecimal(fields[0]);
      memories_per_page = ScriptDecimal(fields[1]);
    }
    LogMessage(0, SJIS("思いでモード 全サムネイル枚数 ") + std::to_string(memories_total) + SJIS("枚/1ページの表示サムネイル数 ") +
                      std::to_string(memories_per_page) + SJIS("枚"));
    // The values as read are held back to tell below whether the limits changed anything.
    const int32_t total = memories_total;
    const int32_t per_page = memories_per_page;
    // The per-page count is settled first, because the page limit on the total is worked out from
    // it. A positive total forces at least one a page. For example, 40 thumbnails at 3 a page
    // become 19 by the picture limit, then 15 by five pages of 3.
    memories_per_page = std::clamp(memories_per_page, memories_total > 0 ? 1 : 0, kMemoriesPerPageLimit);
    memories_total = std::clamp(memories_total, 0, kMemoriesTotalLimit);
    // A per-page count of 0 is left only when the total read was 0 or less, and the total is then
    // already 0.
    if (memories_per_page > 0) memories_total = std::min(memories_total, kMemoriesPageLimit * memories_per_page);
    if (memories_total != total || memories_per_page != per_page)
      LogCut(kMemoriesFile, "kept to " + std::to_string(memories_total) + " thumbnails, " +
                                std::to_string(memories_per_page) + " a page (at most " +
                                std::to_string(kMemoriesTotalLimit) + ", 1 to " +
                                std::to_string(kMemoriesPerPageLimit) + " a page, " +
                                std::to_string(kMemoriesPageLimit) + " pages)");
  }

  // The music list.
  if (!ReadConfigEntries(kSoundModeFile, pack, &entries)) {
    LogLoadFailure(kSoundModeFile);
  } else {
    int dropped = 0;
    sound_count = 0;
    for (const std::vector<std::string>& fields : entries) {
      if (fields.size() < 2) {
        LogCut(kSoundModeFile, "the entry " + fields.front() + " names no file and is left out");
        continue;
      }
      // Tested after the field check, so an entry without a file neither takes a place nor counts
      // as dropped. With 23 complete entries the first 20 are stored and 3 are reported.
      if (sound_count == kSoundEntryLimit) {
        ++dropped;
        continue;
      }
      sound_entries[sound_count].title = fields[0];
      sound_entries[sound_count].file = fields[1];
      ++sound_count;
    }
    LogMessage(0, SJIS("サウンドモード 全BGM数 ") + std::to_string(sound_count) + SJIS("曲"));
    if (dropped > 0)
      LogCut(kSoundModeFile, std::to_string(dropped) + " tracks beyond " + std::to_string(kSoundEntryLimit) +
                                 " are left out");
  }
}
