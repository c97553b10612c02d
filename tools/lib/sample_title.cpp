// The sample game's title pictures (see the header).
#include "sample_title.h"

#include <cstdio>

#include "png_writer.h"
#include "sample_build.h"
#include "sample_font.h"

namespace {

// Size in pixels of the background picture; its gradient, grid and right-aligned titles are all
// computed from these two.
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

struct ItemLook {
  uint32_t rgb;
  const char* name;
};
// The array index is the item number: it picks the colour and name here, the digit drawn on the
// band and the N in the member name N.png. Reordering rows therefore moves an item to another
// file.
const ItemLook kItems[kSampleTitleItems] = {
    {0xF0A0A0, "NEW GAME"}, {0xA0C8F0, "LOAD"},   {0xF0D890, "CG"},   {0xB8F0A0, "MEMORIES"},
    {0xD0A8F0, "SOUND"},    {0x98F0E0, "OPTION"}, {0xF0B8D8, "QUIT"},
};

// An RGBA canvas that starts fully transparent (all bytes 0), so whatever is never drawn stays
// clear in the PNG.
class Rgba {
 public:
  Rgba(int width, int height) : width_(width), height_(height), bytes_(static_cast<size_t>(width) * height * 4, 0) {}

  // Overwrites the pixel, alpha included, instead of blending, so where shapes overlap the last
  // one drawn wins. Points outside the canvas are dropped, which lets Fill run past an edge.
  void Put(int x, int y, uint32_t rgb, uint8_t alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = static_cast<uint8_t>(rgb >> 16);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb);
    p[3] = alpha;
  }
  void Fill(int x, int y, int w, int h, uint32_t rgb, uint8_t alpha = 255) {
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) Put(i, j, rgb, alpha);
    }
  }
  void Text(int x, int y, const char* text, int scale, uint32_t rgb) {
    DrawSampleText(&bytes_, width_, height_, x, y, text, scale, false,
                   {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), 255});
  }
  // Moves the pixels out and leaves the canvas without its buffer, so this must be the last call
  // on it.
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> bytes_;
};

// Appends one encoded picture. On failure the list gets no entry for it, but those added earlier
// stay.
bool AddPng(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members, const std::string& name, int w,
            int h, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> png;
  if (!EncodePng(MakeRgbaPicture(w, h, rgba), &png)) return false;
  members->emplace_back(name, std::move(png));
  return true;
}

}  // namespace

// The index is not checked: item must be 0 to 6, here and in the two functions below.
uint32_t SampleTitleItemColour(int item) { return kItems[item].rgb; }

const char* SampleTitleItemName(int item) { return kItems[item].name; }

std::vector<uint8_t> DrawSampleTitleItem(int item) {
  constexpr int kW = kSampleTitleItemWidth;
  constexpr int kBand = kSampleTitleBandHeight;
  Rgba canvas(kW, kSampleTitleItemHeight);
  // The band goes first because the border, notch and texts overwrite parts of it.
  canvas.Fill(0, 0, kW, kBand, kItems[item].rgb);
  // Border, notch, name.
  canvas.Fill(0, 0, kW, 1, 0xFFFFFF);
  canvas.Fill(0, kBand - 1, kW, 1, 0xFFFFFF);
  canvas.Fill(0, 0, 1, kBand, 0xFFFFFF);
  canvas.Fill(kW - 1, 0, 1, kBand, 0xFFFFFF);
  // Four rows of 4, 3, 2 and 1 pixels just inside the border form a small white triangle that
  // shows if the picture is flipped or rotated.
  canvas.Fill(1, 1, 4, 1, 0xFFFFFF);
  canvas.Fill(1, 2, 3, 1, 0xFFFFFF);
  canvas.Fill(1, 3, 2, 1, 0xFFFFFF);
  canvas.Fill(1, 4, 1, 1, 0xFFFFFF);
  // (32 - 15) / 2 truncates to 8, so the text starts 8 rows below the top of the band.
  canvas.Text(16, (kBand - 15) / 2, kItems[item].name, 3, 0x000000);
  // The item's number at the right end, so an item drawn in another's
  // place is told apart even where the names look alike.
  char number[2] = {static_cast<char>('0' + item), '\0'};
  // Subtracting the text's width makes the digit end at x = 240, 16 pixels from the right edge,
  // whatever its width.
  canvas.Text(kW - 16 - SampleTextWidth(number, 3), (kBand - 15) / 2, number, 3, 0x000000);
  // The faint line in the part that reaches into the next item's place.
  canvas.Fill(8, kBand + 2, kW - 16, 2, kItems[item].rgb, 96);
  return canvas.Take();
}

std::vector<uint8_t> DrawSampleTitleBackground() {
  Rgba canvas(kScreenW, kScreenH);
  for (int y = 0; y < kScreenH; ++y) {
    // Night blue at the top to violet at the bottom.
    const int r = 20 + y * 60 / kScreenH;
    const int g = 24 + y * 10 / kScreenH;
    const int b = 70 + y * 50 / kScreenH;
    canvas.Fill(0, y, kScreenW, 1, static_cast<uint32_t>(r << 16 | g << 8 | b));
  }
  // Drawn over the finished gradient: vertical lines at x = 0 to 750, then horizontal ones at y =
  // 0 to 550.
  for (int x = 0; x < kScreenW; x += 50) canvas.Fill(x, 0, 1, kScreenH, 0x404878);
  for (int y = 0; y < kScreenH; y += 50) canvas.Fill(0, y, kScreenW, 1, 0x404878);
  // Orientation: a notch in the top-left corner, the name on the right.
  canvas.Fill(0, 0, 12, 3, 0xFFFFFF);
  canvas.Fill(0, 0, 3, 12, 0xFFFFFF);
  const char* name = "SAMPLE ADV";
  // Both texts are right-aligned to end at x = 760.
  canvas.Text(kScreenW - 40 - SampleTextWidth(name, 8), 96, name, 8, 0xF0E0A0);
  canvas.Text(kScreenW - 40 - SampleTextWidth("TITLE", 3), 150, "TITLE", 3, 0xA0A8D0);
  return canvas.Take();
}

bool BuildSampleTitlePictures(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members) {
  if (!AddPng(members, "SYSTEM\\TITLE\\title.png", kScreenW, kScreenH, DrawSampleTitleBackground())) return false;
  for (int item = 0; item < kSampleTitleItems; ++item) {
    char name[32];
    // A one-digit item gives 18 characters, well within the buffer.
    std::snprintf(name, sizeof name, "SYSTEM\\TITLE\\%d.png", item);
    if (!AddPng(members, name, kSampleTitleItemWidth, kSampleTitleItemHeight, DrawSampleTitleItem(item)))
      return false;
  }
  return true;
}

namespace {

// Encodes every picture before adding the first, so an encoding failure leaves the game without
// any of them.
bool GenerateTitlePictures(SampleGame& game, std::string* error) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
  if (!BuildSampleTitlePictures(&members)) {
    *error = "cannot encode the title pictures";
    return false;
  }
  // Bound by non-const reference so that the PNG bytes can be moved into the game, not copied.
  for (auto& [name, png] : members) {
    if (!game.AddMember("system", name, std::move(png), error)) return false;
  }
  return true;
}

}  // namespace

ADV_SAMPLE_GENERATOR(title_pictures, GenerateTitlePictures);
