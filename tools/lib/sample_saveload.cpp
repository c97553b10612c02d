// The sample game's save/load screen pictures (see the header).
#include "sample_saveload.h"

#include "png_writer.h"
#include "sample_build.h"
#include "sample_font.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;
constexpr int kCell = 16;
constexpr int kHalfRowTop = 592;  // the last row of cells holds 8 pixel rows

struct PictureLook {
  const char* name;
  const char* title;
  int blue;
};
const PictureLook kPictures[2] = {{"CONFIG\\load.png", "LOAD", 0xB0}, {"CONFIG\\save.png", "SAVE", 0x30}};

void Put(std::vector<uint8_t>& rgba, int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= kW || y >= kH) return;
  uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
  p[0] = static_cast<uint8_t>(rgb >> 16);
  p[1] = static_cast<uint8_t>(rgb >> 8);
  p[2] = static_cast<uint8_t>(rgb);
  p[3] = 255;
}

void Fill(std::vector<uint8_t>& rgba, int x, int y, int w, int h, uint32_t rgb) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Put(rgba, i, j, rgb);
}

}  // namespace

const char* SampleSaveLoadPictureName(int picture) { return kPictures[picture].name; }

std::vector<uint8_t> DrawSampleSaveLoadPicture(int picture) {
  const PictureLook& look = kPictures[picture];
  std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4, 0);
  for (int row = 0; row * kCell < kH; ++row) {
    for (int col = 0; col * kCell < kW; ++col) {
      const int shade = (col + row) % 2 == 0 ? 0 : 40;
      const int r = 20 + 3 * col + shade;
      const int g = 20 + 5 * row + shade;
      const int b = look.blue + shade / 2;
      Fill(rgba, col * kCell, row * kCell, kCell, kCell, static_cast<uint32_t>(r << 16 | g << 8 | b));
    }
  }
  Fill(rgba, 0, kHalfRowTop, kW, kH - kHalfRowTop, 0xE0E0C0);
  Fill(rgba, 0, 0, 12, 3, 0xFFFFFF);
  Fill(rgba, 0, 0, 3, 12, 0xFFFFFF);
  DrawSampleText(&rgba, kW, kH, 60, 48, look.title, 10, false, SampleTextColour{255, 255, 255, 255});
  return rgba;
}

bool BuildSampleSaveLoadPictures(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members) {
  for (int picture = 0; picture < 2; ++picture) {
    std::vector<uint8_t> png;
    if (!EncodePng(MakeRgbaPicture(kW, kH, DrawSampleSaveLoadPicture(picture)), &png)) return false;
    members->emplace_back(kPictures[picture].name, std::move(png));
  }
  return true;
}

namespace {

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
