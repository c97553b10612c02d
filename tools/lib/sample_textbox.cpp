// The sample game's message-window pictures (see the header). Shapes are
// drawn with 4x4 supersampling so their edges are smooth.
#include "sample_textbox.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "png_writer.h"
#include "sample_build.h"

const char kSampleTextboxBg1[] = "textbox\\textbox_bg1.png";
const char kSampleTextboxBg2[] = "textbox\\textbox_bg2.png";
const char kSampleTextTable[] = "textbox\\text_table1.png";
const char kSampleGlyphTable[] = "textbox\\circled_digits.bmp";

namespace {

constexpr int kSide = 256;
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 128;
constexpr int kPlateWidth = 224;
constexpr int kPlateHeight = 48;
constexpr double kPi = 3.14159265358979323846;

// The share of the pixel (px, py) whose 16 sample points pass inside().
double Coverage(int px, int py, const std::function<bool(double, double)>& inside) {
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx)
      if (inside(px + (sx + 0.5) / 4.0, py + (sy + 0.5) / 4.0)) ++hits;
  return hits / 16.0;
}

// Distance from (x, y) to the edge of a rounded rectangle; below 0 inside.
double RoundedRectDistance(double x, double y, double left, double top, double right, double bottom,
                           double radius) {
  const double cx = std::clamp(x, left + radius, right - radius);
  const double cy = std::clamp(y, top + radius, bottom - radius);
  return std::hypot(x - cx, y - cy) - radius;
}

struct Rgb {
  double r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A rounded panel of w x h pixels: a vertical gradient from top_fill to
// bottom_fill at fill_alpha inside, a border of border_width in border
// along the edge (opaque), transparent outside.
struct Panel {
  int w, h;
  double inset, radius, border_width;
  Rgb top_fill, bottom_fill, border;
  double fill_alpha;
  Rgb inner_line;        // a thin line just inside the border
  double inner_alpha;    // 0: none
};

std::vector<uint8_t> DrawPanel(const Panel& p) {
  std::vector<uint8_t> rgba(static_cast<size_t>(p.w) * p.h * 4, 0);
  const double l = p.inset, t = p.inset, r = p.w - p.inset, b = p.h - p.inset;
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      const auto dist = [&](double sx, double sy) { return RoundedRectDistance(sx, sy, l, t, r, b, p.radius); };
      const double fill = Coverage(x, y, [&](double sx, double sy) { return dist(sx, sy) < 0; });
      if (fill <= 0) continue;
      const double edge =
          Coverage(x, y, [&](double sx, double sy) { return dist(sx, sy) < 0 && dist(sx, sy) > -p.border_width; });
      const double inner = p.inner_alpha <= 0 ? 0
                                              : Coverage(x, y, [&](double sx, double sy) {
                                                  const double d = dist(sx, sy);
                                                  return d < -p.border_width - 1.5 && d > -p.border_width - 2.5;
                                                });
      Rgb colour = Mix(p.top_fill, p.bottom_fill, static_cast<double>(y) / (p.h - 1));
      double alpha = p.fill_alpha;
      colour = Mix(colour, p.inner_line, inner);
      alpha += (p.inner_alpha - alpha) * inner;
      const double e = edge / fill;
      colour = Mix(colour, p.border, e);
      alpha += (255 - alpha) * e;
      uint8_t* px = &rgba[(static_cast<size_t>(y) * p.w + x) * 4];
      px[0] = static_cast<uint8_t>(std::lround(colour.r));
      px[1] = static_cast<uint8_t>(std::lround(colour.g));
      px[2] = static_cast<uint8_t>(std::lround(colour.b));
      px[3] = static_cast<uint8_t>(std::lround(alpha * fill));
    }
  }
  return rgba;
}

// Copies a w x h block of RGBA rows from (sx, sy) of src (src_w wide) to
// (dx, dy) of a 256x256 picture.
void Place(std::vector<uint8_t>* dst, int dx, int dy, const std::vector<uint8_t>& src, int src_w, int sx, int sy,
           int w, int h) {
  for (int y = 0; y < h; ++y)
    std::copy_n(&src[(static_cast<size_t>(sy + y) * src_w + sx) * 4], static_cast<size_t>(w) * 4,
                &(*dst)[(static_cast<size_t>(dy + y) * kSide + dx) * 4]);
}

uint16_t Texel(double coverage, int r, int g, int b) {
  const int a = static_cast<int>(std::lround(coverage * 15));
  return static_cast<uint16_t>(a << 12 | r << 8 | g << 4 | b);
}

bool InTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
  const auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
    return (qx - px) * (ry - py) - (qy - py) * (rx - px);
  };
  const double s1 = side(ax, ay, bx, by, x, y);
  const double s2 = side(bx, by, cx, cy, x, y);
  const double s3 = side(cx, cy, ax, ay, x, y);
  return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// Digits 5x7, rows top first, bit 4 the left column.
const uint8_t kDigits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

bool DigitInk(int digit, double x, double y) {
  if (x < 0 || y < 0 || x >= 5 || y >= 7) return false;
  return (kDigits[digit][static_cast<int>(y)] >> (4 - static_cast<int>(x))) & 1;
}

void PutLe(std::vector<uint8_t>* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> DrawSampleWindow() {
  // A navy panel with a light border and a thin inner line.
  return DrawPanel({kWindowWidth, kWindowHeight, 4, 14, 2, {34, 52, 98}, {10, 16, 42}, {205, 222, 255}, 215,
                    {96, 120, 178}, 230});
}

std::vector<uint8_t> DrawSampleNamePlate() {
  // A plum plate with a warm border.
  return DrawPanel({kPlateWidth, kPlateHeight, 3, 10, 2, {92, 48, 96}, {38, 18, 52}, {255, 214, 150}, 225,
                    {0, 0, 0}, 0});
}

std::vector<uint8_t> DrawSampleWindowPicture(int which) {
  std::vector<uint8_t> picture(static_cast<size_t>(kSide) * kSide * 4, 0);
  const std::vector<uint8_t> window = DrawSampleWindow();
  // Window x 0-255 and 256-511 in picture 0, 512-767 and 768-799 in 1,
  // each upper half first.
  Place(&picture, 0, 0, window, kWindowWidth, 512 * which, 0, 256, kWindowHeight);
  if (which == 0) {
    Place(&picture, 0, 128, window, kWindowWidth, 256, 0, 256, kWindowHeight);
  } else {
    Place(&picture, 0, 128, window, kWindowWidth, 768, 0, 32, kWindowHeight);
    Place(&picture, 32, 128, DrawSampleNamePlate(), kPlateWidth, 0, 0, kPlateWidth, kPlateHeight);
  }
  return picture;
}

std::vector<uint16_t> DrawSampleTextTable() {
  std::vector<uint16_t> texels(static_cast<size_t>(kSide) * kSide, 0);
  // The wait icon: a pale yellow triangle pointing down just right of the
  // text, bobbing 3 pixels up and down over the 14 frames.
  for (int f = 0; f < 14; ++f) {
    const int cell = 26 + f;
    const int cx = 32 * (cell % 8);
    const int cy = 32 * (cell / 8);
    const double bob = 3 * std::sin(2 * kPi * f / 14);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const double c = Coverage(x, y, [&](double sx, double sy) {
          return InTriangle(sx, sy, 1, 11 + bob, 15, 11 + bob, 8, 20 + bob);
        });
        if (c > 0) texels[static_cast<size_t>(cy + y) * kSide + cx + x] = Texel(c, 0xF, 0xE, 0x9);
      }
    }
  }
  return texels;
}

std::vector<uint8_t> DrawSampleGlyphTableLevels() {
  std::vector<uint8_t> levels(128 * 128, 0);
  // Glyph n (digit n + 1) in band n / 4, column n % 4; drawn 8 pixels
  // lower than a font glyph in its cell, since the window lifts table
  // glyphs by 8.
  for (int n = 0; n < 16; ++n) {
    const int left = 32 * (n % 4);
    const int top = 32 * (n / 4);
    const int number = n + 1;
    const double ox = 12, oy = 20, radius = 11.5;
    const bool two = number >= 10;
    const double scale = two ? 1.5 : 2.0;
    const double width = two ? 2 * 5 * scale + scale : 5 * scale;
    const double gx = ox - width / 2, gy = oy - 7 * scale / 2;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const double c = Coverage(x, y, [&](double sx, double sy) {
          const double d = std::hypot(sx - ox, sy - oy);
          if (d < radius && d > radius - 1.6) return true;
          const double u = (sx - gx) / scale, v = (sy - gy) / scale;
          if (!two) return DigitInk(number, u, v);
          return DigitInk(number / 10, u, v) || DigitInk(number % 10, u - 6, v);
        });
        levels[static_cast<size_t>(top + y) * 128 + left + x] = static_cast<uint8_t>(std::lround(c * 15));
      }
    }
  }
  return levels;
}

std::vector<uint8_t> BuildSampleGlyphTableBmp() {
  std::vector<uint8_t> bmp;
  // File header.
  bmp.push_back('B');
  bmp.push_back('M');
  PutLe(&bmp, 8310, 4);
  PutLe(&bmp, 0, 4);
  PutLe(&bmp, 118, 4);
  // Information header: 128x128, bottom row first, 4 bits, 16 colours.
  PutLe(&bmp, 40, 4);
  PutLe(&bmp, 128, 4);
  PutLe(&bmp, 128, 4);
  PutLe(&bmp, 1, 2);
  PutLe(&bmp, 4, 2);
  PutLe(&bmp, 0, 4);
  PutLe(&bmp, 8192, 4);
  PutLe(&bmp, 2835, 4);
  PutLe(&bmp, 2835, 4);
  PutLe(&bmp, 16, 4);
  PutLe(&bmp, 0, 4);
  // A grey ramp: level i shows as grey 17 i.
  for (int i = 0; i < 16; ++i) {
    const auto g = static_cast<uint8_t>(17 * i);
    bmp.insert(bmp.end(), {g, g, g, 0});
  }
  const std::vector<uint8_t> levels = DrawSampleGlyphTableLevels();
  for (int y = 127; y >= 0; --y)
    for (int x = 0; x < 128; x += 2)
      bmp.push_back(static_cast<uint8_t>(levels[y * 128 + x] << 4 | levels[y * 128 + x + 1]));
  return bmp;
}

bool BuildSampleTextboxMembers(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members) {
  for (int which = 0; which < 2; ++which) {
    std::vector<uint8_t> png;
    if (!EncodePng(MakeRgbaPicture(kSide, kSide, DrawSampleWindowPicture(which)), &png)) return false;
    members->emplace_back(which == 0 ? kSampleTextboxBg1 : kSampleTextboxBg2, std::move(png));
  }
  // 16-bit grey: each sample's two bytes, high first in the PNG, are the
  // texel's bytes as they lie in memory (low byte first).
  PngPicture table;
  table.width = kSide;
  table.height = kSide;
  table.colour = PngColour::kGrey;
  table.bit_depth = 16;
  for (uint16_t texel : DrawSampleTextTable()) {
    table.rows.push_back(static_cast<uint8_t>(texel & 0xFF));
    table.rows.push_back(static_cast<uint8_t>(texel >> 8));
  }
  std::vector<uint8_t> png;
  if (!EncodePng(table, &png)) return false;
  members->emplace_back(kSampleTextTable, std::move(png));
  members->emplace_back(kSampleGlyphTable, BuildSampleGlyphTableBmp());
  return true;
}

namespace {

bool GenerateTextbox(SampleGame& game, std::string* error) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
  if (!BuildSampleTextboxMembers(&members)) {
    *error = "cannot encode the message window pictures";
    return false;
  }
  for (auto& [name, data] : members)
    if (!game.AddMember("system", name, std::move(data), error)) return false;
  return true;
}

}  // namespace

ADV_SAMPLE_GENERATOR(textbox, GenerateTextbox);
