// The sample game's timed-choice panel (see the header).
#include "sample_choices.h"

#include "png_writer.h"
#include "sample_build.h"
#include "sample_font.h"

namespace {

constexpr int kW = kSampleBattlePanelWidth;
constexpr int kH = kSampleBattlePanelHeight;
constexpr int kCell = 16;
// Screen positions the engine draws at, in panel coordinates.
constexpr int kPanelLeft = 48;
constexpr int kPanelTop = 172;
// Subtracting the panel's corner turns screen positions into panel ones: the gauge starts at (138,
// 19), the first row at y 46 and the band at x 16.
constexpr int kGaugeX = 186 - kPanelLeft;
constexpr int kGaugeY = 191 - kPanelTop;
constexpr int kGaugeW = 10 * 29 + 16;
constexpr int kRowY = 218 - kPanelTop;
constexpr int kBandX = 64 - kPanelLeft;
constexpr int kBandW = 734 - 64;

class Canvas {
 public:
  Canvas() : bytes_(static_cast<size_t>(kW) * kH * 4, 0) {}

  // Overwrites the pixel, alpha included, without blending, so later drawing wins. Positions
  // outside the panel are ignored, but colours are cut to 8 bits, so callers must keep them within
  // 0 to 255.
  void Put(int x, int y, int r, int g, int b, int a) {
    if (x < 0 || y < 0 || x >= kW || y >= kH) return;
    uint8_t* p = &bytes_[(static_cast<size_t>(y) * kW + x) * 4];
    p[0] = static_cast<uint8_t>(r);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(b);
    p[3] = static_cast<uint8_t>(a);
  }
  void Fill(int x, int y, int w, int h, uint32_t rgb, int a) {
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) Put(i, j, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, a);
    }
  }
  void Text(int x, int y, const char* text, int scale, uint32_t rgb, uint8_t a) {
    DrawSampleText(&bytes_, kW, kH, x, y, text, scale, false,
                   {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), a});
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

std::vector<uint8_t> DrawSampleBattlePanel() {
  Canvas canvas;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // Cell (0, 0) gets +10 and its neighbours -10. With the gradients below, red stays within 60
      // to 139, green is 14 or 34 and blue stays within 30 to 109, so no channel wraps.
      const int shade = ((x / kCell + y / kCell) % 2 == 0) ? 10 : -10;
      canvas.Put(x, y, 70 + 60 * x / kW + shade, 24 + shade, 40 + 60 * y / kH + shade, 224);
    }
  }
  // Border and notch.
  canvas.Fill(0, 0, kW, 2, 0xF0C060, 255);
  canvas.Fill(0, kH - 2, kW, 2, 0xF0C060, 255);
  canvas.Fill(0, 0, 2, kH, 0xF0C060, 255);
  canvas.Fill(kW - 2, 0, 2, kH, 0xF0C060, 255);
  // Ten rows shrinking from 10 pixels to 1 form a triangle just inside the 2-pixel border.
  for (int i = 0; i < 10; ++i) canvas.Fill(2, 2 + i, 10 - i, 1, 0xFFFFFF, 255);

  // The gauge's trough and its word.
  canvas.Fill(kGaugeX - 3, kGaugeY - 3, kGaugeW + 6, 16 + 6, 0xF0C060, 255);
  // One pixel smaller on each side than the fill before it, which leaves a one-pixel light
  // outline.
  canvas.Fill(kGaugeX - 2, kGaugeY - 2, kGaugeW + 4, 16 + 4, 0x000000, 255);
  // "TIME" at scale 3 is 45 pixels wide, so it starts at x 77 and ends 16 pixels before the gauge.
  canvas.Text(kGaugeX - 16 - SampleTextWidth("TIME", 3), kGaugeY + 1, "TIME", 3, 0xFFE0A0, 255);

  // A rule and a number above each choice row.
  for (int i = 0; i < 4; ++i) {
    const int y = kRowY + 32 * i;
    // Since pixels are replaced, alpha 72 makes the rule more see-through than the plate's 224.
    // The rules lie at y 46, 78, 110 and 142.
    canvas.Fill(kBandX, y, kBandW, 1, 0xFFFFFF, 72);
    const char number[2] = {static_cast<char>('1' + i), '\0'};
    canvas.Text(kBandX + 6, y + 9, number, 3, 0xFFFFFF, 96);
  }
  canvas.Text(kW - 12 - SampleTextWidth("PANEL", 2), kH - 16, "PANEL", 2, 0xF0C060, 255);
  return canvas.Take();
}

// Appends to *members only after encoding succeeded, so a failure leaves the list as it was.
bool BuildSampleChoicePictures(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members) {
  std::vector<uint8_t> png;
  if (!EncodePng(MakeRgbaPicture(kW, kH, DrawSampleBattlePanel()), &png)) return false;
  members->emplace_back("SYSTEM\\battle_select.png", std::move(png));
  return true;
}

namespace {

bool GenerateChoicePictures(SampleGame& game, std::string* error) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
  if (!BuildSampleChoicePictures(&members)) {
    *error = "cannot encode the timed-choice panel";
    return false;
  }
  for (auto& [name, png] : members) {
    if (!game.AddMember("system", name, std::move(png), error)) return false;
  }
  return true;
}

}  // namespace

// Registered at start-up under the name "choice_pictures", which sorts after "characters" and so
// runs after it.
ADV_SAMPLE_GENERATOR(choice_pictures, GenerateChoicePictures);
