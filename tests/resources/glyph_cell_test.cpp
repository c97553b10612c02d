#include "resources/glyph_cell.h"

#include <gtest/gtest.h>

#include <vector>

#include "fake_glyph_source.h"
#include "platform/sjis_literal.h"

namespace {

constexpr uint16_t kFill = 0x0ABC;  // a fill value no glyph texel has

struct Cell {
  std::vector<uint16_t> texels = std::vector<uint16_t>(kGlyphCellSize * kGlyphCellSize, kFill);
  GlyphCell view() { return {texels.data(), kGlyphCellSize, kGlyphCellSize}; }
  uint16_t at(int x, int y) const { return texels[y * kGlyphCellSize + x]; }
  int Written() const {
    int n = 0;
    for (uint16_t t : texels) n += t != kFill;
    return n;
  }
};

// The rectangle of texels that differ from the fill.
struct Box {
  int x0 = 99, y0 = 99, x1 = -1, y1 = -1;
};
Box WrittenBox(const Cell& cell) {
  Box b;
  for (int y = 0; y < kGlyphCellSize; ++y)
    for (int x = 0; x < kGlyphCellSize; ++x)
      if (cell.at(x, y) != kFill) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

// A glyph table whose glyph n has every pixel at level (n + 1), except
// that its top-left pixel is 0 and the pixel right of it is 15.
std::vector<uint8_t> MakeTable() {
  std::vector<uint8_t> table(kGlyphTableBytes, 0);
  for (int n = 0; n < 16; ++n) {
    const int level = n + 1 > 15 ? 15 : n + 1;
    uint8_t* start = table.data() + (n / 4) * 2048 + (n % 4) * 16;
    for (int row = 0; row < 32; ++row)
      for (int b = 0; b < 16; ++b) start[row * 64 + b] = static_cast<uint8_t>(level << 4 | level);
    start[0] = 0x0F;
  }
  return table;
}

}  // namespace

TEST(GlyphCell, CharacterCodes) {
  struct Case {
    const char* chr;
    uint32_t code;
  } cases[] = {{"A", 0x41}, {SJIS("あ"), 0x82A0}, {SJIS("①"), 0x8740}, {"\x82", 0x82},
               {"", 0}, {SJIS("ｱ"), 0xB1}, {SJIS("表"), 0x955C}};
  for (const auto& c : cases) EXPECT_EQ(GlyphCharCode(c.chr), c.code) << c.chr;
  EXPECT_EQ(GlyphCharCode(nullptr), 0u);
}

TEST(GlyphCell, PlacesTheBlackBoxAtOriginAndAscent) {
  // A 4x3 glyph with origin (2, 18) under a 20-pixel ascent lands at
  // (x + 2, y + 2); positions that push it out of the cell cut it.
  struct Case {
    int x, y;
    Box box;
    int written;
  } cases[] = {
      {0, 0, {2, 2, 5, 4}, 12},
      {5, 7, {7, 9, 10, 11}, 12},
      {27, 0, {29, 2, 31, 4}, 9},     // right columns cut
      {0, 28, {2, 30, 5, 31}, 8},     // bottom row cut
      {-4, -4, {0, 0, 1, 0}, 2},      // only the bottom-right corner is inside
      {40, 0, {99, 99, -1, -1}, 0},   // wholly outside
      {0, -10, {99, 99, -1, -1}, 0},
  };
  CFakeGlyphSource source;
  source.SetGlyph('x', CFakeGlyphSource::Box(4, 3, 2, 18, 12, 16));
  for (const auto& c : cases) {
    Cell cell;
    EXPECT_FALSE(RenderGlyphCell(cell.view(), "x", 0x0FFF, c.x, c.y, &source, nullptr));
    const Box b = WrittenBox(cell);
    EXPECT_EQ(cell.Written(), c.written) << c.x << "," << c.y;
    EXPECT_EQ(b.x0, c.box.x0) << c.x << "," << c.y;
    EXPECT_EQ(b.y0, c.box.y0) << c.x << "," << c.y;
    EXPECT_EQ(b.x1, c.box.x1) << c.x << "," << c.y;
    EXPECT_EQ(b.y1, c.box.y1) << c.x << "," << c.y;
  }
}

TEST(GlyphCell, LevelsBecomeTexelsInTheGlyphColour) {
  // Level 16 is clamped to 15; level 0 leaves the texel as it was.
  struct Case {
    uint8_t level;
    uint16_t colour;
    uint16_t texel;
  } cases[] = {
      {16, 0x0F00, 0xFF00}, {16, 0x0FFF, 0xFFFF}, {15, 0x0FFF, 0xFFFF}, {8, 0x0123, 0x8123},
      {1, 0x0FFF, 0x1FFF},  {0, 0x0FFF, kFill},
  };
  for (const auto& c : cases) {
    CFakeGlyphSource source;
    source.SetGlyph(0x82A0, CFakeGlyphSource::Box(1, 1, 0, 20, 24, c.level));
    Cell cell;
    RenderGlyphCell(cell.view(), SJIS("あ"), c.colour, 0, 0, &source, nullptr);
    EXPECT_EQ(cell.at(0, 0), c.texel) << int(c.level) << " " << std::hex << c.colour;
    EXPECT_EQ(GlyphTexel(c.level, c.colour), c.level ? c.texel : c.colour);
  }
}

TEST(GlyphCell, SpacesAndMissingGlyphsDrawNothing) {
  CFakeGlyphSource source;
  source.SetMissing(0x85A0);
  for (const char* chr : {" ", SJIS("　"), "\x85\xA0", ""}) {
    Cell cell;
    EXPECT_FALSE(RenderGlyphCell(cell.view(), chr, 0x0FFF, 0, 0, &source, nullptr));
    EXPECT_EQ(cell.Written(), 0) << chr;
  }
  EXPECT_EQ(source.Requests(0x8140), 0) << "the full-width space is never asked for";
  // A source that is not OK draws nothing either, and so does no source.
  source.SetError("no font");
  Cell cell;
  RenderGlyphCell(cell.view(), SJIS("あ"), 0x0FFF, 0, 0, &source, nullptr);
  RenderGlyphCell(cell.view(), SJIS("あ"), 0x0FFF, 0, 0, nullptr, nullptr);
  EXPECT_EQ(cell.Written(), 0);
}

TEST(GlyphCell, CircledDigitsComeFromTheTableWhileOneIsSet) {
  const std::vector<uint8_t> table = MakeTable();
  CFakeGlyphSource source;
  struct Case {
    const char* chr;
    bool from_table;
    int level;  // of an inner texel
  } cases[] = {
      {SJIS("①"), true, 1},  // 0x8740: glyph 0
      {SJIS("⑥"), true, 6},  // 0x8745: glyph 5, from byte 2048 + 16
      {SJIS("⑯"), true, 15},  // 0x874F: glyph 15, level 16 stored as 15 in a nibble
      {SJIS("あ"), false, 15},  // not a table code: from the source
  };
  for (const auto& c : cases) {
    Cell cell;
    EXPECT_EQ(RenderGlyphCell(cell.view(), c.chr, 0x0FFF, 0, 0, &source, table.data()), c.from_table) << c.chr;
    EXPECT_EQ(cell.at(10, 10) >> 12, c.level) << c.chr;
    if (c.from_table) {
      EXPECT_EQ(cell.at(0, 0), kFill) << "nibble 0 leaves the texel";
      EXPECT_EQ(cell.at(1, 0), 0xFFFF) << "the low nibble is the right pixel";
      EXPECT_EQ(cell.Written(), 32 * 32 - 1);
    }
  }
  // Without a table the digits are the font's.
  Cell cell;
  EXPECT_FALSE(RenderGlyphCell(cell.view(), SJIS("①"), 0x0FFF, 0, 0, &source, nullptr));
  EXPECT_EQ(source.Requests(0x8740), 1);
  // A table glyph placed off the origin is cut at the cell.
  Cell shifted;
  RenderGlyphCell(shifted.view(), SJIS("①"), 0x0F00, 8, 4, &source, table.data());
  EXPECT_EQ(shifted.Written(), 24 * 28 - 1);
  EXPECT_EQ(shifted.at(9, 4), 0xFF00);
  EXPECT_EQ(shifted.at(8, 4), kFill);
}

TEST(GlyphCell, CellRectanglesAndUvs) {
  struct Case {
    int cell;
    AtlasRect rect;
    TexelUv uv;
  } cases[] = {
      {0, {0, 0, 32, 32}, {0.0f, 0.0f, 0.125f, 0.125f}},
      {9, {32, 32, 32, 32}, {0.125f, 0.125f, 0.25f, 0.25f}},
      {63, {224, 224, 32, 32}, {0.875f, 0.875f, 1.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    const AtlasRect r = GlyphCellRect(c.cell);
    EXPECT_EQ(r.x, c.rect.x);
    EXPECT_EQ(r.y, c.rect.y);
    const TexelUv uv = GlyphCellUv(c.cell);
    EXPECT_FLOAT_EQ(uv.left, c.uv.left);
    EXPECT_FLOAT_EQ(uv.top, c.uv.top);
    EXPECT_FLOAT_EQ(uv.right, c.uv.right);
    EXPECT_FLOAT_EQ(uv.bottom, c.uv.bottom);
  }
}
