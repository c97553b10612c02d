// The sample game's full-screen menu pictures (see the header).
#include "sample_screen_picture.h"

#include <cstddef>

#include "sample_font.h"

namespace {

constexpr int kW = kSampleScreenWidth;
constexpr int kH = kSampleScreenHeight;
constexpr int kCell = 16;
// 37 full rows of 16 pixels end at 592, which leaves 600 - 592 = 8. It has to change together with
// kCell or the screen height.
constexpr int kHalfRowTop = 592;  // the last row of cells holds 8 pixel rows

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

// With 50 columns and 38 rows the fixed steps stay within a byte: red reaches 20 + 3 * 49 + 40 =
// 207 and green 20 + 5 * 37 + 40 = 245. The shade adds up to 20 to the blue, so blue must lie in
// 0..235.
std::vector<uint8_t> DrawSampleScreenPicture(const char* title, int blue) {
  std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4, 0);
  for (int row = 0; row * kCell < kH; ++row) {
    for (int col = 0; col * kCell < kW; ++col) {
      const int shade = (col + row) % 2 == 0 ? 0 : 40;
      const int r = 20 + 3 * col + shade;
      const int g = 20 + 5 * row + shade;
      const int b = blue + shade / 2;
      Fill(rgba, col * kCell, row * kCell, kCell, kCell, static_cast<uint32_t>(r << 16 | g << 8 | b));
    }
  }
  // The band, the notch and the title come after the cells because each paints over them.
  Fill(rgba, 0, kHalfRowTop, kW, kH - kHalfRowTop, 0xE0E0C0);
  Fill(rgba, 0, 0, 12, 3, 0xFFFFFF);
  Fill(rgba, 0, 0, 3, 12, 0xFFFFFF);
  DrawSampleText(&rgba, kW, kH, 60, 48, title, 10, false, SampleTextColour{255, 255, 255, 255});
  return rgba;
}
