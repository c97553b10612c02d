// The sample game's interface pictures (see the header). The table below
// says which rectangle serves what; pairs of states share a hue, the lit
// state brighter and with a white border.
#include "sample_system_pictures.h"

#include <cmath>
#include <cstring>

#include "png_writer.h"
#include "sample_build.h"
#include "sample_font.h"

// Paints the 256x256 interface pictures from one table of rectangles, kRegions, and hands them to
// the sample game as PNG members. GenerateSystemPictures asks BuildSampleSystemPictures for the
// encoded files; that calls DrawSampleSystemPicture for each index, which starts from a checkered
// Canvas and passes the matching table rows to DrawRegion. The index of a name in this array is
// the picture number used in the table, so the two must stay in step. Row order matters as well:
// later rows overwrite earlier ones, and LabelHeight reads that order to keep labels out of
// covered areas.
const char* const kSampleSystemPictureNames[4] = {
    "SYSTEM\\systex1.png",
    "SYSTEM\\systex2.png",
    "SYSTEM\\systex3.png",
    "SYSTEM\\dialog_base1.png",
};

namespace {

// Sizes the buffer, the clipping in Put and the PNG alike. The table's coordinates are plain
// numbers laid out for 256, so changing this alone would not move them.
constexpr int kSide = 256;
using S = SampleShape;

// clang-format off
const std::vector<SampleRegion> kRegions = {
    // systex1: rollback buttons, system-menu icons, the panel's menu dial,
    // auto and skip buttons, the rollback arrow and scroll thumb.
    {0,  64,   0,  64, 16, 0x7A3B1F, S::kButton,    "CLOSE",   "rollback close button, normal"},
    {0,  64,  16,  64, 16, 0xF07A40, S::kLitButton, "CLOSE",   "rollback close button, lit"},
    {0, 128,   0, 128, 16, 0x1F5A7A, S::kButton,    "RESTORE", "rollback restore button, normal"},
    {0, 128,  16, 128, 16, 0x40B4F0, S::kLitButton, "RESTORE", "rollback restore button, lit"},
    {0,   0,  32, 128, 32, 0x1F6B2E, S::kButton,    "SAVE",    "system menu icon 0 (save), normal"},
    {0, 128,  32, 128, 32, 0x3FD65C, S::kLitButton, "SAVE",    "system menu icon 0 (save), lit"},
    {0,   0,  64, 128, 32, 0x5A2A6E, S::kButton,    "LOAD",    "system menu icon 1 (load), normal"},
    {0, 128,  64, 128, 32, 0xB455DC, S::kLitButton, "LOAD",    "system menu icon 1 (load), lit"},
    {0,   0,  96, 128, 32, 0x6E6A1F, S::kButton,    "OPTION",  "system menu icon 2 (options), normal"},
    {0, 128,  96, 128, 32, 0xDCD43E, S::kLitButton, "OPTION",  "system menu icon 2 (options), lit"},
    {0,   0, 128, 128, 32, 0x6E1F2E, S::kButton,    "TITLE",   "system menu icon 3 (title), normal"},
    {0, 128, 128, 128, 32, 0xDC3E5C, S::kLitButton, "TITLE",   "system menu icon 3 (title), lit"},
    {0,  32, 160,  64, 16, 0x1F4A6E, S::kButton,    "AUTO",    "panel auto button, off"},
    {0,  32, 176,  64, 16, 0x3E94DC, S::kLitButton, "AUTO",    "panel auto button, on"},
    {0,  96, 160,  64, 16, 0x6E4A1F, S::kButton,    "SKIP",    "panel skip button, off"},
    {0,  96, 176,  64, 16, 0xDC943E, S::kLitButton, "SKIP",    "panel skip button, on"},
    {0, 192, 160,  32, 32, 0x2E5E5E, S::kDial,      "",        "panel menu icon and system menu close, normal (turned)"},
    {0, 224, 160,  32, 32, 0x5CBCBC, S::kDial,      "",        "panel menu icon and system menu close, lit (turned)"},
    {0, 224, 192,  16, 16, 0x4E4E9E, S::kArrowUp,   "",        "rollback arrow (up; turned 180 degrees for down)"},
    {0, 240, 192,  16, 16, 0x9E9E4E, S::kButton,    "",        "rollback scroll-bar thumb"},

    // systex2: gallery control buttons, page tabs, rounded-box corners.
    {1,   0,   0,  96, 64, 0x46E060, S::kLitButton, "PLAY",    "gallery play, lit"},
    {1,  96,   0,  96, 64, 0x237030, S::kButton,    "PLAY",    "gallery play, normal"},
    {1,   0,  64,  32, 64, 0x4690E0, S::kLitButton, "<",       "gallery previous, lit"},
    {1,  96,  64,  32, 64, 0x234870, S::kButton,    "<",       "gallery previous, normal"},
    {1,  64,  64,  32, 64, 0xE0A046, S::kLitButton, ">",       "gallery next, lit"},
    {1, 160,  64,  32, 64, 0x705023, S::kButton,    ">",       "gallery next, normal"},
    {1,   0, 128,  96, 64, 0xE04660, S::kLitButton, "STOP",    "gallery stop, lit"},
    {1,  96, 128,  96, 64, 0x702330, S::kButton,    "STOP",    "gallery stop, normal"},
    {1, 192,   0,  32, 32, 0x8C2D2D, S::kButton,    "1",       "page tab 0 (save/load and galleries)"},
    {1, 192,  32,  32, 32, 0x8C6A2D, S::kButton,    "2",       "page tab 1"},
    {1, 192,  64,  32, 32, 0x5E8C2D, S::kButton,    "3",       "page tab 2"},
    {1, 192,  96,  32, 32, 0x2D8C7A, S::kButton,    "4",       "page tab 3"},
    {1, 192, 128,  32, 32, 0x2D3F8C, S::kButton,    "5",       "page tab 4"},
    {1, 224, 224,   8,  8, 0xFFFFFF, S::kRing,      "",        "rounded box outline corner (top-left; turned for the others)"},
    {1, 240, 224,   8,  8, 0xFFFFFF, S::kCorner,    "",        "rounded box corner (top-left; turned for the others)"},

    // systex3: the wide yes and no buttons of the dialogs.
    {2,   0,   0, 128, 32, 0x2A6E2A, S::kButton,    "YES",     "yes button, normal"},
    {2, 128,   0, 128, 32, 0x55DC55, S::kLitButton, "YES",     "yes button, lit"},
    {2,   0,  32, 128, 32, 0x6E2A2A, S::kButton,    "NO",      "no button, normal"},
    {2, 128,  32, 128, 32, 0xDC5555, S::kLitButton, "NO",      "no button, lit"},

    // dialog_base1: the tiled window frame (3x3 tiles of 32x32, the outer
    // sides lined), the back button, the option tabs and their labels, the
    // overwrite switch, the timed-choice gauge cells and the movie
    // gallery's background tile.
    {3,   0,   0,  32, 32, 0x203050, S::kTile,      "1",       "window frame, top-left corner"},
    {3,  32,   0,  32, 32, 0x203858, S::kTile,      "2",       "window frame, top edge"},
    {3,  64,   0,  32, 32, 0x204060, S::kTile,      "3",       "window frame, top-right corner"},
    {3,   0,  32,  32, 32, 0x283050, S::kTile,      "4",       "window frame, left edge"},
    {3,  32,  32,  32, 32, 0x283858, S::kTile,      "5",       "window frame, centre"},
    {3,  64,  32,  32, 32, 0x284060, S::kTile,      "6",       "window frame, right edge"},
    {3,   0,  64,  32, 32, 0x303050, S::kTile,      "7",       "window frame, bottom-left corner"},
    {3,  32,  64,  32, 32, 0x303858, S::kTile,      "8",       "window frame, bottom edge"},
    {3,  64,  64,  32, 32, 0x304060, S::kTile,      "9",       "window frame, bottom-right corner"},
    {3, 192,  64,  64, 64, 0x5A3C78, S::kButton,    "BACK",    "back button, normal"},
    {3, 192, 128,  64, 64, 0xB478F0, S::kLitButton, "BACK",    "back button, lit"},
    {3,  96,   0,  32, 32, 0x3C503C, S::kButton,    "UT",      "option tab, not selected, top"},
    {3,  96,  32,  32, 32, 0x3C5A3C, S::kButton,    "UM",      "option tab, not selected, middle"},
    {3,  96,  64,  32, 32, 0x3C643C, S::kButton,    "UB",      "option tab, not selected, bottom"},
    {3,  96,  96,  32, 32, 0x78B478, S::kLitButton, "ST",      "option tab, selected, top"},
    {3,  96, 128,  32, 32, 0x78C878, S::kLitButton, "SM",      "option tab, selected, middle"},
    {3,  96, 160,  32, 32, 0x78DC78, S::kLitButton, "SB",      "option tab, selected, bottom"},
    {3,   0,  96,  16, 96, 0x8C5A1E, S::kButton,    "TEXT",    "option tab label 0 (text page)"},
    {3,  16,  96,  16, 96, 0x1E5A8C, S::kButton,    "SOUND",   "option tab label 1 (sound page)"},
    {3, 192, 192,  32, 32, 0x505050, S::kButton,    "OFF",     "save overwrite switch, off"},
    {3, 224, 192,  32, 32, 0xA0D0A0, S::kLitButton, "ON",      "save overwrite switch, on (its lower half is the gauge cells)"},
    {3, 224, 208,  16, 16, 0xFFE0D0, S::kButton,    "",        "timed-choice gauge, elapsed cell (light: the segment colour tints it)"},
    {3, 240, 208,  16, 16, 0x9090C0, S::kButton,    "",        "timed-choice gauge, remaining cell (drawn additively at half alpha)"},
    {3, 224, 224,  32, 32, 0x1E3C46, S::kTile,      "",        "movie gallery background tile"},
};
// clang-format on

struct Rgba {
  uint8_t r, g, b, a;
};

// Each cast keeps the low 8 bits after the shift, so 0x7A3B1F becomes 122, 59, 31. Anything above
// bit 23 is dropped, and alpha is fixed at 255.
Rgba Opaque(uint32_t rgb) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), 255};
}

const Rgba kWhite = {255, 255, 255, 255};
const Rgba kBlack = {0, 0, 0, 255};

// One RGBA picture in memory, rows top first, starting as transparent black. Writes replace the
// texel, alpha included, and never blend, so the last painter of a texel decides it.
class Canvas {
 public:
  Canvas() : bytes_(static_cast<size_t>(kSide) * kSide * 4, 0) {}

  void Put(int x, int y, Rgba c) {
    // Clips texel by texel, so Fill may be given a rectangle that runs over the edge, or a zero
    // width or height, which paints nothing.
    if (x < 0 || y < 0 || x >= kSide || y >= kSide) return;
    // Four bytes a texel, row after row: (1, 2) starts at byte (2 * 256 + 1) * 4 = 2052.
    uint8_t* p = &bytes_[(static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
  }

  void Fill(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) Put(i, j, c);
    }
  }

  // Unaddressed texels: an 8x8 magenta and black checker.
  void Checker() {
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        // Integer division groups texels by eights: x 0 to 7 in the top row gives an even sum and
        // magenta, x 8 to 15 an odd one and black. The pattern covers the whole picture, so it has
        // to be painted before the regions.
        Put(x, y, ((x / 8 + y / 8) % 2 == 0) ? Rgba{255, 0, 255, 255} : kBlack);
      }
    }
  }

  void Text(int x, int y, const char* text, int scale, bool vertical, Rgba c) {
    // The text is drawn straight into the buffer and does not go through Put, so the clipping
    // there plays no part; DrawLabel picks a position and scale that fit the rectangle.
    DrawSampleText(&bytes_, kSide, kSide, x, y, text, scale, vertical, SampleTextColour{c.r, c.g, c.b, c.a});
  }

  // Moves the buffer out and leaves the canvas empty, so this must be the last call: Put would
  // then index into a vector without elements.
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// White with a coverage alpha, for the shapes the sprite colour tints.
// Coverage of the cell's pixel (px, py) by the ring between radii inner
// and outer around (cx, cy), sampled 4x4.
uint8_t RingCoverage(int px, int py, double cx, double cy, double inner, double outer) {
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      // The sample points lie at 0.125, 0.375, 0.625 and 0.875 of the texel on each axis, so they
      // are spread evenly and none falls on its border.
      const double dx = px + (sx + 0.5) / 4 - cx;
      const double dy = py + (sy + 0.5) / 4 - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d >= inner && d <= outer) ++hits;
    }
  }
  // Scales 0 to 16 hits to 0 to 255, rounding down: 16 hits give 255, 8 give 127 and 1 gives 15.
  return static_cast<uint8_t>(hits * 255 / 16);
}

// Chooses black or white text by the brightness of the fill. The weights add up to 1000, so luma
// stays within 0 to 255. The normal close button 0x7A3B1F comes to 74 and gets white text; the lit
// one 0xF07A40 comes to 150 and gets black.
Rgba LabelColour(uint32_t rgb) {
  const int luma = (299 * ((rgb >> 16) & 0xFF) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF)) / 1000;
  return luma > 140 ? kBlack : kWhite;
}

// A label goes into the part of its rectangle above any later rectangle
// painted over its lower part (the overwrite switch's lit state).
int LabelHeight(const SampleRegion& r) {
  int h = r.h;
  for (const SampleRegion& o : kRegions) {
    if (&o <= &r || o.picture != r.picture) continue;
    // Counts a later rectangle only if it shares columns with this one and starts below its top
    // but inside the height left so far, so h can only shrink. The lit overwrite switch at y 192
    // is 32 high; the gauge cell at y 208 cuts it to 16, and the second cell at the same y changes
    // nothing more.
    if (o.x < r.x + r.w && r.x < o.x + o.w && o.y > r.y && o.y < r.y + h) h = o.y - r.y;
  }
  return h;
}

void DrawLabel(Canvas* canvas, const SampleRegion& region) {
  const int n = static_cast<int>(std::strlen(region.label));
  if (n == 0) return;
  SampleRegion r = region;
  // Only the copy gets the reduced height, after LabelHeight has seen the original row. The text
  // is then centred in the part that stays visible.
  r.h = LabelHeight(region);
  // The label keeps 4 texels free on the left and right and 3 at the top
  // and bottom, so the corners always show the fill.
  for (int scale = 3; scale >= 1; --scale) {
    // Glyphs are 3x5 units with a gap of one unit, so n of them take 4n - 1 units across, or 6n -
    // 1 when stacked. The largest scale is tried first, and across before down. CLOSE in 64x16
    // needs 57 texels at scale 3, more than the 56 allowed, but at scale 2 its 38x10 fits exactly
    // in height. If nothing fits, no label is drawn.
    const int across_w = (4 * n - 1) * scale;
    const int across_h = 5 * scale;
    if (across_w <= r.w - 8 && across_h <= r.h - 6) {
      canvas->Text(r.x + (r.w - across_w) / 2, r.y + (r.h - across_h) / 2, r.label, scale, false,
                   LabelColour(r.rgb));
      return;
    }
    const int down_w = 3 * scale;
    const int down_h = (6 * n - 1) * scale;
    // Reached by narrow, tall cells. TEXT in 16x96 is too wide across at every scale; stacked,
    // scale 3 needs 9 texels where 8 are allowed, so it is drawn at scale 2, 6 wide and 46 high.
    if (down_w <= r.w - 8 && down_h <= r.h - 6) {
      canvas->Text(r.x + (r.w - down_w) / 2, r.y + (r.h - down_h) / 2, r.label, scale, true,
                   LabelColour(r.rgb));
      return;
    }
  }
}

// A white notch in the top-left corner shows whether a sprite is turned or
// mirrored.
void DrawNotch(Canvas* canvas, const SampleRegion& r) {
  // Rows of 3, 2 and 1 texels form a small triangle. It starts one texel in, so that the border
  // does not share its texels.
  canvas->Fill(r.x + 1, r.y + 1, 3, 1, kWhite);
  canvas->Fill(r.x + 1, r.y + 2, 2, 1, kWhite);
  canvas->Fill(r.x + 1, r.y + 3, 1, 1, kWhite);
}

void DrawBorder(Canvas* canvas, const SampleRegion& r, Rgba c) {
  canvas->Fill(r.x, r.y, r.w, 1, c);
  canvas->Fill(r.x, r.y + r.h - 1, r.w, 1, c);
  canvas->Fill(r.x, r.y, 1, r.h, c);
  canvas->Fill(r.x + r.w - 1, r.y, 1, r.h, c);
}

// Paints one table row in its shape. Within a case the fill comes first, since each later step
// overwrites what it touches.
void DrawRegion(Canvas* canvas, const SampleRegion& r) {
  const Rgba fill = Opaque(r.rgb);
  switch (r.shape) {
    case S::kButton:
    case S::kLitButton: {
      canvas->Fill(r.x, r.y, r.w, r.h, fill);
      DrawBorder(canvas, r, r.shape == S::kLitButton ? kWhite : kBlack);
      DrawNotch(canvas, r);
      DrawLabel(canvas, r);
      break;
    }
    case S::kCorner:
    case S::kRing: {
      // The top-left corner of a box: the rounding is centred on the
      // cell's bottom-right corner.
      const double inner = r.shape == S::kRing ? r.w - 3.0 : 0.0;
      for (int y = 0; y < r.h; ++y) {
        for (int x = 0; x < r.w; ++x) {
          // The centre (w, h) is in cell coordinates, hence x and y without the region's origin.
          // For the 8x8 ring the radii are 5 and 8: texel (0, 0) lies outside and gets alpha 0,
          // which also wipes the checker there, while (7, 7) is within the hole for the ring but
          // opaque for the corner.
          const uint8_t a = RingCoverage(x, y, r.w, r.h, inner, r.w);
          canvas->Put(r.x + x, r.y + y, {255, 255, 255, a});
        }
      }
      break;
    }
    case S::kArrowUp: {
      canvas->Fill(r.x, r.y, r.w, r.h, fill);
      const int cx = r.x + r.w / 2;
      // The head widens by two texels a row. In the 16x16 cell j = 0 has no width, so the tip
      // shows at row 4 with 2 texels and the base at row 10 with 14.
      for (int j = 0; j < r.h / 2; ++j) canvas->Fill(cx - j, r.y + 3 + j, 2 * j, 1, kWhite);
      // The shaft follows directly below the head, at rows 11 to 13 of a 16 texel cell. Its height
      // h / 2 - 5 is positive only for cells at least 12 high.
      canvas->Fill(cx - 2, r.y + 3 + r.h / 2, 4, r.h / 2 - 5, kWhite);
      break;
    }
    case S::kDial: {
      canvas->Fill(r.x, r.y, r.w, r.h, fill);
      const double c = r.w / 2.0;
      for (int y = 0; y < r.h; ++y) {
        for (int x = 0; x < r.w; ++x) {
          // The dial is opaque, so coverage only decides whether a texel turns white. Since 8 hits
          // give 127, at least 9 of the 16 samples must lie in the ring, which spans radii 12 to
          // 14 in a 32 texel cell.
          if (RingCoverage(x, y, c, c, c - 4, c - 2) >= 128) canvas->Put(r.x + x, r.y + y, kWhite);
        }
      }
      // The pointer runs from the ring's outer edge to the centre, columns 14 to 17 and rows 2 to
      // 15 of a 32 texel cell, which makes the turning angle visible.
      canvas->Fill(r.x + r.w / 2 - 2, r.y + 2, 4, r.h / 2 - 2, kWhite);
      break;
    }
    case S::kTile: {
      canvas->Fill(r.x, r.y, r.w, r.h, fill);
      // Adds 0x20 to all three channels in one sum. This works while each channel is at most 0xDF;
      // a larger one would carry into its neighbour. The highest in the table's tiles is 0x60.
      const Rgba line = Opaque(r.rgb + 0x202020);
      // On a square tile the line runs from corner to corner, so it continues in the next tile
      // placed diagonally.
      for (int i = 0; i < r.w && i < r.h; ++i) canvas->Put(r.x + i, r.y + i, line);
      // The window frame tiles line the sides that face outwards.
      if (r.picture == 3 && r.x < 96 && r.y < 96) {
        // The tile's place in the 3x3 grid tells which sides to line: tile 8 at (32, 64) is column
        // 1, row 2 and gets only the bottom line, tile 3 gets top and right, and the centre tile
        // none.
        const int col = r.x / 32;
        const int row = r.y / 32;
        if (row == 0) canvas->Fill(r.x, r.y, r.w, 2, kWhite);
        if (row == 2) canvas->Fill(r.x, r.y + r.h - 2, r.w, 2, kWhite);
        if (col == 0) canvas->Fill(r.x, r.y, 2, r.h, kWhite);
        if (col == 2) canvas->Fill(r.x + r.w - 2, r.y, 2, r.h, kWhite);
      }
      DrawLabel(canvas, r);
      break;
    }
  }
}

}  // namespace

const std::vector<SampleRegion>& SampleSystemPictureRegions() { return kRegions; }

// A number that no table row uses yields the bare checker rather than an error.
std::vector<uint8_t> DrawSampleSystemPicture(int picture) {
  Canvas canvas;
  canvas.Checker();
  for (const SampleRegion& r : kRegions) {
    if (r.picture == picture) DrawRegion(&canvas, r);
  }
  return canvas.Take();
}

bool BuildSampleSystemPictures(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members) {
  for (int picture = 0; picture < 4; ++picture) {
    std::vector<uint8_t> png;
    // Stops at the first failure; the pictures encoded before it stay in *members, so a caller
    // should not use the list after false.
    if (!EncodePng(MakeRgbaPicture(kSide, kSide, DrawSampleSystemPicture(picture)), &png)) return false;
    members->emplace_back(kSampleSystemPictureNames[picture], std::move(png));
  }
  return true;
}

namespace {

bool GenerateSystemPictures(SampleGame& game, std::string* error) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
  if (!BuildSampleSystemPictures(&members)) {
    *error = "cannot encode the interface pictures";
    return false;
  }
  // The reference is not const so that std::move can hand over the PNG bytes without a copy; the
  // local list is discarded afterwards.
  for (auto& [name, png] : members) {
    // AddMember receives the error pointer itself, so this path sets no message of its own.
    // Members before the failing one have already been passed to the game.
    if (!game.AddMember("system", name, std::move(png), error)) return false;
  }
  return true;
}

}  // namespace

ADV_SAMPLE_GENERATOR(system_pictures, GenerateSystemPictures);
