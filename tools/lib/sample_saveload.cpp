// The sample game's save/load screen pictures (see the header).
#include "sample_saveload.h"

#include "png_writer.h"
#include "sample_build.h"
#include "sample_screen_picture.h"

namespace {

struct PictureLook {
  const char* name;
  const char* title;
  int blue;
};
// The order must follow kSampleSaveLoadLoad = 0 and kSampleSaveLoadSave = 1, because callers pass
// those constants as indexes into this table.
const PictureLook kPictures[2] = {{"CONFIG\\load.png", "LOAD", 0xB0}, {"CONFIG\\save.png", "SAVE", 0x30}};

}  // namespace

// The index is used directly, so picture must be 0 or 1. The returned pointer is to a string
// literal and stays valid for the whole run.
const char* SampleSaveLoadPictureName(int picture) { return kPictures[picture].name; }

std::vector<uint8_t> DrawSampleSaveLoadPicture(int picture) {
  return DrawSampleScreenPicture(kPictures[picture].title, kPictures[picture].blue);
}

// Appends load first, then save. If the second fails to encode, the first is already in the
// vector.
bool BuildSampleSaveLoadPictures(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members) {
  for (int picture = 0; picture < 2; ++picture) {
    std::vector<uint8_t> png;
    if (!EncodePng(MakeRgbaPicture(kSampleScreenWidth, kSampleScreenHeight, DrawSampleSaveLoadPicture(picture)), &png))
      return false;
    members->emplace_back(kPictures[picture].name, std::move(png));
  }
  return true;
}

namespace {

// Both pictures are encoded before either is added, so an encoding failure adds none.
bool GenerateSaveLoadPictures(SampleGame& game, std::string* error) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
  if (!BuildSampleSaveLoadPictures(&members)) {
    *error = "cannot encode the save/load pictures";
    return false;
  }
  for (auto& [name, png] : members)
    if (!game.AddMember("system", name, std::move(png), error)) return false;
  return true;
}

}  // namespace

ADV_SAMPLE_GENERATOR(saveload_pictures, GenerateSaveLoadPictures);
