// The sample game's backgrounds (see the header).
#include "sample_backgrounds.h"

#include <string>

#include "png_writer.h"
#include "sample_build.h"
#include "sample_font.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Both sizes are in pixels. kBlock is a multiple of kCell, so each block line falls on a cell line
// and replaces it.
constexpr int kCell = 16;
constexpr int kBlock = 128;

const std::vector<SampleBackground> kBackgrounds = {
    {"BG\\bg01.png", "BG01", 0xFFC080},  // warm
    {"BG\\bg02.png", "BG02", 0x80FF90},  // green
    {"BG\\bg03.png", "BG03", 0x80B0FF},  // blue
    {"BG\\bg04.png", "BG04", 0xE090FF},  // purple
    {"BG\\bg05.png", "BG05", 0xC0C0C0},  // grey
};

// Masks to the low 8 bits, so callers can pass a whole colour shifted down. The result is capped
// at 255 and its fraction is cut: 192 * 0.8 = 153.6 gives 153.
uint8_t Scale(uint32_t channel, double factor) {
  const double v = static_cast<double>(channel & 0xFF) * factor;
  return static_cast<uint8_t>(v > 255 ? 255 : v);
}

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return static_cast<uint32_t>(r) << 16 | g << 8 | b; }

// Does no bounds check, so x and y must lie inside the 800 by 600 picture.
void Put(std::vector<uint8_t>* rgba, int x, int y, uint32_t rgb) {
  uint8_t* p = &(*rgba)[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
  p[0] = static_cast<uint8_t>(rgb >> 16);
  p[1] = static_cast<uint8_t>(rgb >> 8);
  p[2] = static_cast<uint8_t>(rgb);
  p[3] = 255;
}

// A label in white over a black outline.
void Label(std::vector<uint8_t>* rgba, int x, int y, const char* text, int scale) {
  // The outline is the text drawn in black at each offset from -d to d: 9 passes at scale 2, 25 at
  // scale 12. White has to come last because offset 0,0 is among the black passes.
  const int d = scale > 2 ? 2 : 1;
  for (int dy = -d; dy <= d; ++dy) {
    for (int dx = -d; dx <= d; ++dx)
      DrawSampleText(rgba, kWidth, kHeight, x + dx, y + dy, text, scale, false, {0, 0, 0, 255});
  }
  DrawSampleText(rgba, kWidth, kHeight, x, y, text, scale, false, {255, 255, 255, 255});
}

// Stops at the first failure; members added before it stay in the game.
bool GenerateBackgrounds(SampleGame& game, std::string* error) {
  for (size_t i = 0; i < kBackgrounds.size(); ++i) {
    std::vector<uint8_t> png;
    if (!EncodePng(MakeRgbaPicture(kWidth, kHeight, DrawSampleBackground(i)), &png)) {
      *error = std::string("cannot encode ") + kBackgrounds[i].member;
      return false;
    }
    if (!game.AddMember("bg", kBackgrounds[i].member, std::move(png), error)) return false;
  }
  std::vector<uint8_t> black(static_cast<size_t>(kWidth) * kHeight * 4, 0);
  // The buffer starts as all zeros, so setting each fourth byte gives opaque black.
  for (size_t p = 3; p < black.size(); p += 4) black[p] = 255;
  std::vector<uint8_t> png;
  if (!EncodePng(MakeRgbaPicture(kWidth, kHeight, black), &png)) {
    *error = "cannot encode SYSTEM\\blank.png";
    return false;
  }
  return game.AddMember("system", "SYSTEM\\blank.png", std::move(png), error);
}

}  // namespace

const std::vector<SampleBackground>& SampleBackgrounds() { return kBackgrounds; }

// Red brightens with x, green with y and blue with both, so the colour hints at the position. For
// index 0 at (410, 310), cells 25 and 19 add up to an even number, so shade is 1.0. The factors
// are about 0.659, 0.662 and 0.733, and tint 255, 192, 128 becomes 168, 127, 93.
uint32_t SampleBackgroundPattern(size_t index, int x, int y) {
  if (x < 3 || y < 3 || x >= kWidth - 3 || y >= kHeight - 3) return 0xFFFFFF;
  if (x % kBlock == 0 || y % kBlock == 0) return 0xFFFFFF;
  const uint32_t tint = kBackgrounds[index].tint;
  double across = 0.30 + 0.70 * x / (kWidth - 1.0);
  double down = 0.30 + 0.70 * y / (kHeight - 1.0);
  double blue = 0.45 + 0.55 * (x + y) / (kWidth + kHeight - 2.0);
  double shade = ((x / kCell + y / kCell) % 2 == 0) ? 1.0 : 0.80;
  // Comes after the checker choice because cell lines override both of its shades.
  if (x % kCell == 0 || y % kCell == 0) shade = 0.45;
  return Rgb(Scale(tint >> 16, across * shade), Scale(tint >> 8, down * shade), Scale(tint, blue * shade));
}

std::vector<uint8_t> DrawSampleBackground(size_t index) {
  std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) Put(&rgba, x, y, SampleBackgroundPattern(index, x, y));
  }
  // Includes the blocks cut off at the right and bottom edges: 7 columns by 5 rows. Block 3,1 gets
  // its label at x 390, y 134.
  for (int by = 0; by * kBlock < kHeight; ++by) {
    for (int bx = 0; bx * kBlock < kWidth; ++bx) {
      const std::string place = std::to_string(bx) + "," + std::to_string(by);
      Label(&rgba, bx * kBlock + 6, by * kBlock + 6, place.c_str(), 2);
    }
  }
  const char* name = kBackgrounds[index].label;
  const int scale = 12;
  // Drawn last so that the large name covers any block label it meets. The text is taken as 5 *
  // scale high, so its top is at (600 - 60) / 2 = 270.
  Label(&rgba, (kWidth - SampleTextWidth(name, scale)) / 2, (kHeight - 5 * scale) / 2, name, scale);
  return rgba;
}

ADV_SAMPLE_GENERATOR(backgrounds, GenerateBackgrounds);
