// The configuration texts of the system archive: the gallery lists
// (CONFIG\CGMODE.TXT, OMOIDEMODE.TXT, SOUNDMODE.TXT) and the application
// data (CONFIG\APPDATA.TXT), each member holding the input, read as at
// start-up; whatever they say, the gallery stays within its tables.
#include <cstdint>
#include <cstring>
#include <string>

#include "app/adv.h"
#include "app/app_data.h"
#include "fuzz_support.h"
#include "resources/pack_file.h"
#include "script/gallery_config.h"

// When the archive cannot be built or opened, the input passes with no check made, and
// FuzzEndInput still runs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  const std::string text(reinterpret_cast<const char*>(data), size);
  GameArchives& archives = FuzzArchives();
  if (FuzzOpenPack(&archives.system, "system.pkd",
                   {{"CONFIG\\CGMODE.TXT", text},
                    {"CONFIG\\OMOIDEMODE.TXT", text},
                    {"CONFIG\\SOUNDMODE.TXT", text},
                    {"CONFIG\\APPDATA.TXT", text}})) {
    CADV& adv = FuzzFreshGame();
    CGalleryRecord& record = adv.GalleryRecord();
    record.LoadGalleryConfig(archives.system);
    // The count must equal the list's size, because the name search below relies on it: a count
    // above zero then means back() has an entry. The limit itself is allowed, as this is a count
    // and not an index.
    if (record.CgCount() < 0 || record.CgCount() > kCgNameLimit ||
        record.CgCount() != static_cast<int>(record.CgList().size()))
      FuzzFail("the CG list is out of its flags");
    if (record.CgThumbnailCount() < 0 || record.CgThumbnailCount() > kCgThumbnailLimit)
      FuzzFail("the CG thumbnails are out of their table");
    if (record.MemoriesTotal() < 0 || record.MemoriesTotal() > kMemoriesTotalLimit || record.MemoriesPerPage() < 0 ||
        record.MemoriesPerPage() > kMemoriesPerPageLimit)
      FuzzFail("the memories layout is out of its limits");
    if (record.SoundCount() < 0 || record.SoundCount() > kSoundEntryLimit)
      FuzzFail("the music list is out of its table");
    // An index from 0 up passes, so a name listed twice may be found at its earlier place.
    if (record.CgCount() > 0 && record.FindCGListIndex(record.CgList().back().name) < 0)
      FuzzFail("a listed CG name is not found");

    AppData app;
    // strnlen gives kAppTextSize when the buffer holds no zero byte. In a buffer of 8, seven
    // letters and the zero give 7 and pass; eight letters give 8 and fail.
    if (LoadAppData(archives.system, &app) &&
        (strnlen(app.title, kAppTextSize) >= kAppTextSize || strnlen(app.log_prefix, kAppTextSize) >= kAppTextSize))
      FuzzFail("an application text overruns its buffer");
  }
  FuzzEndInput();
  return 0;
}
