// The sample game's gallery pictures (see the header).
#include "sample_galleries.h"

#include <cstdio>

#include "png_writer.h"
#include "sample_build.h"
#include "sample_font.h"

namespace {

constexpr int kTile = 16;

// How a picture looks: its size, the base of its red and green, its blue,
// and its label.
struct Look {
  const char* archive;
  std::string name;
  int width;
  int height;
  int base;
  int blue;
  std::string label;
  int label_scale;
};

// Writes one opaque pixel from a packed 0xRRGGBB value. Points outside the picture are dropped,
// which lets Fill hand over tiles that hang past the right or bottom edge.
void Put(std::vector<uint8_t>& rgba, int width, int height, int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  p[0] = static_cast<uint8_t>(rgb >> 16);
  p[1] = static_cast<uint8_t>(rgb >> 8);
  p[2] = static_cast<uint8_t>(rgb);
  p[3] = 255;
}

void Fill(std::vector<uint8_t>& rgba, int width, int height, int x, int y, int w, int h, uint32_t rgb) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Put(rgba, width, height, i, j, rgb);
}

SampleGalleryPicture Draw(const Look& look) {
  SampleGalleryPicture picture{look.archive, look.name, look.width, look.height, {}};
  std::vector<uint8_t>& rgba = picture.rgba;
  // Alpha starts at zero like the colours. The tile counts below are rounded up, so the tiles
  // cover the whole picture and each pixel ends with alpha 255.
  rgba.assign(static_cast<size_t>(look.width) * look.height * 4, 0);
  const int cols = (look.width + kTile - 1) / kTile;
  const int rows = (look.height + kTile - 1) / kTile;
  // Steps that keep every tile of the picture apart within a byte.
  const int red_step = (250 - look.base - 40) / cols;
  // The 40 set aside is the checker's shade. A 160x120 picture of base 90 has 10 columns and 8
  // rows, so the steps are 120 / 10 = 12 and 120 / 8 = 15, and the largest red is 90 + 12 * 9 + 40
  // = 238.
  const int green_step = (250 - look.base - 40) / rows;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const int shade = (col + row) % 2 == 0 ? 0 : 40;
      const int r = look.base + red_step * col + shade;
      const int g = look.base + green_step * row + shade;
      // Half the shade goes into the blue, so blue alone tells a light tile from a dark one.
      // look.blue must stay within 0..235, because a sum over 255 would spill into the green bits
      // of the packed value.
      const int b = look.blue + shade / 2;
      Fill(rgba, look.width, look.height, col * kTile, row * kTile, kTile, kTile,
           static_cast<uint32_t>(r << 16 | g << 8 | b));
    }
  }
  // Has to follow the tiles, since it paints over the cut-off last row: 600 % 16 and 120 % 16 both
  // leave 8 pixel rows.
  if (look.height % kTile != 0) {
    const int band = look.height % kTile;
    Fill(rgba, look.width, look.height, 0, look.height - band, look.width, band, 0xE0E0C0);
  }
  Fill(rgba, look.width, look.height, 0, 0, 12, 3, 0xFFFFFF);
  Fill(rgba, look.width, look.height, 0, 0, 3, 12, 0xFFFFFF);
  // Centres the label across. A label wider than the picture gives a negative x, and
  // DrawSampleText leaves out what falls outside.
  const int label_x = (look.width - SampleTextWidth(look.label.c_str(), look.label_scale)) / 2;
  const int label_y = look.height < 200 ? 40 : 48;
  DrawSampleText(&rgba, look.width, look.height, label_x, label_y, look.label.c_str(), look.label_scale, false,
                 SampleTextColour{255, 255, 255, 255});
  return picture;
}

std::vector<Look> Looks() {
  std::vector<Look> looks = {
      {"system", "CONFIG\\CGMODE.png", 800, 600, 20, 0x70, "CG", 10},
      {"system", "CONFIG\\OMOIDEMODE.png", 800, 600, 30, 0xD0, "MEMORIES", 10},
      {"system", "CONFIG\\SOUNDMODE.png", 800, 600, 10, 0x18, "SOUND", 10},
      {"system", "CONFIG\\no_release.png", 160, 120, 70, 0x70, "LOCKED", 4},
  };
  char name[64];
  for (int n = 1; n <= kSampleCgThumbnails; ++n) {
    std::snprintf(name, sizeof name, "THUMB\\CGMODE\\%02d.png", n);
    // For n = 3 the base is 90 and the blue 0xE0, or 244 in the lighter tiles. A fourth thumbnail
    // would start at 0x120, past a byte, so raising kSampleCgThumbnails needs a different blue
    // here.
    looks.push_back({"thumb", name, 160, 120, 30 + 20 * n, 0x20 + 0x40 * n, "CG " + std::to_string(n), 5});
  }
  for (int n = 1; n <= kSampleMemoriesThumbnails; ++n) {
    std::snprintf(name, sizeof name, "THUMB\\OMOIDEMODE\\%02d.png", n);
    looks.push_back({"thumb", name, 160, 120, 20 + 20 * n, 0xF0 - 0x30 * n, "M " + std::to_string(n), 5});
  }
  return looks;
}

}  // namespace

std::vector<SampleGalleryPicture> DrawSampleGalleryPictures() {
  std::vector<SampleGalleryPicture> pictures;
  for (const Look& look : Looks()) pictures.push_back(Draw(look));
  return pictures;
}

// The match is exact, case and backslashes included, and only the matching picture is drawn.
SampleGalleryPicture DrawSampleGalleryPicture(const std::string& name) {
  for (const Look& look : Looks())
    if (look.name == name) return Draw(look);
  return SampleGalleryPicture{};
}

// Appends to both vectors without clearing them. When a picture fails to encode, those encoded
// before it stay in the vectors.
bool BuildSampleGalleryPictures(std::vector<std::pair<std::string, std::vector<uint8_t>>>* system_members,
                                std::vector<std::pair<std::string, std::vector<uint8_t>>>* thumb_members) {
  for (const SampleGalleryPicture& picture : DrawSampleGalleryPictures()) {
    std::vector<uint8_t> png;
    if (!EncodePng(MakeRgbaPicture(picture.width, picture.height, picture.rgba), &png)) return false;
    (picture.archive == "thumb" ? thumb_members : system_members)->emplace_back(picture.name, std::move(png));
  }
  return true;
}

namespace {

// Encodes every picture before adding the first, so an encoding failure adds nothing to the game.
// After that, the first member that cannot be added ends the run.
bool GenerateGalleryPictures(SampleGame& game, std::string* error) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> system_members;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> thumb_members;
  if (!BuildSampleGalleryPictures(&system_members, &thumb_members)) {
    *error = "cannot encode the gallery pictures";
    return false;
  }
  for (auto& [name, png] : system_members)
    if (!game.AddMember("system", name, std::move(png), error)) return false;
  for (auto& [name, png] : thumb_members)
    if (!game.AddMember("thumb", name, std::move(png), error)) return false;
  return true;
}

}  // namespace

ADV_SAMPLE_GENERATOR(gallery_pictures, GenerateGalleryPictures);
