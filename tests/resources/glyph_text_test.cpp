// Glyph text lines: accepting texts, rendering their characters into the
// cells of the glyph texture, and drawing the cells as sprites.
#include "resources/glyph_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_glyph_source.h"
#include "memory_gfx_device.h"
#include "offscreen_scene.h"
#include "platform/sjis_literal.h"
#include "resources/glyph_cell.h"

namespace {

// A line on the memory device, with the fake font.
class GlyphTextCells : public ::testing::Test {
 protected:
  void SetUp() override {
    line_.SetGlyphSource(std::make_unique<CFakeGlyphSource>());
    line_.Init(&device_);
    ASSERT_EQ(device_.textures.size(), 1u);
    texture_ = device_.textures[0].get();
    ASSERT_EQ(texture_->Format(), GfxFormat::A4R4G4B4);
  }
  // Texel (x, y) of cell i.
  uint16_t CellTexel(int i, int x, int y) const {
    const AtlasRect r = GlyphCellRect(i);
    return texture_->Texel16(r.x + x, r.y + y);
  }
  void Show(const std::string& text) {
    ASSERT_EQ(line_.SetText(text), 0) << text;
    line_.Render();
  }

  // Declared before line_ and so destroyed after it: the device outlives the line that uses its
  // texture.
  CMemoryGfxDevice device_;
  CGlyphText line_;
  CMemoryTexture* texture_ = nullptr;
};

TEST_F(GlyphTextCells, TextsOfFewerThan64CharactersAreAccepted) {
  struct Case {
    std::string text;
    int result;
    int count;
    int width;
    std::string kept;
  };
  const std::string earlier = SJIS("前の文");
  const Case cases[] = {
      {std::string(63, 'A'), 0, 63, 63 * 28, std::string(63, 'A')},
      {std::string(64, 'A'), -1, -1, -28, earlier},
      {SJIS("漢字かな"), 0, 4, 4 * 28, SJIS("漢字かな")},
      {std::string(32, 'A') + std::string(16, ' ') + SJIS("全角全角全角全角全角全角全角全角"), -1, -1, -28, earlier},
      {"", 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(line_.SetText(earlier), 0);
    EXPECT_EQ(line_.SetText(c.text), c.result) << c.text;
    EXPECT_EQ(line_.GetCount(), c.count) << c.text;
    EXPECT_EQ(line_.GetWidth(), c.width) << c.text;
    EXPECT_EQ(line_.GetText(), c.kept) << c.text;
  }
}

TEST_F(GlyphTextCells, EachCharacterGoesToItsOwnCell) {
  // The fake one-byte glyph is a 10x16 box at origin (1, 16) under an
  // ascent of 20: texels (1..10, 4..19) of its cell, at level 16.
  Show("ABCDEFGHI");
  // One upload per character, nine in all.
  EXPECT_EQ(texture_->uploads, 9);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(CellTexel(i, 1, 4), 0xFFFF) << "level 16 is stored as 15, in white";
    EXPECT_EQ(CellTexel(i, 10, 19), 0xFFFF);
    EXPECT_EQ(CellTexel(i, 0, 4), 0x0FFF) << "no coverage: the glyph colour, transparent";
    EXPECT_EQ(CellTexel(i, 11, 4), 0x0FFF);
    EXPECT_EQ(CellTexel(i, 1, 3), 0x0FFF);
    EXPECT_EQ(CellTexel(i, 1, 20), 0x0FFF);
    EXPECT_EQ(CellTexel(i, 31, 31), 0x0FFF);
  }
  // Character 9 is cell (0, 1): texel (1, 36) of the texture.
  EXPECT_EQ(texture_->Texel16(1, 36), 0xFFFF);
  EXPECT_EQ(CellTexel(9, 1, 4), 0) << "cells past the text are not written";

  line_.SetGlyphColor(0x0F00);
  Show("A");
  EXPECT_EQ(CellTexel(0, 1, 4), 0xFF00);
  EXPECT_EQ(CellTexel(0, 0, 0), 0x0F00);
}

TEST_F(GlyphTextCells, SpacesLeaveTheirCellEmpty) {
  for (const char* second : {" ", SJIS("　")}) {
    SCOPED_TRACE(second);
    Show("AB");
    ASSERT_EQ(CellTexel(1, 1, 4), 0xFFFF);
    Show(std::string("A") + second);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) ASSERT_EQ(CellTexel(1, x, y), 0x0FFF) << x << "," << y;
  }
}

TEST_F(GlyphTextCells, GlyphsAreCutToTheirCell) {
  // A glyph larger than the cell, reaching out on every side.
  auto fake = std::make_unique<CFakeGlyphSource>();
  // With origin (-4, 24) under the ascent of 20, the 40x40 box covers -4 to 35 in both directions,
  // past all four edges of the 32-texel cell.
  fake->SetGlyph('W', CFakeGlyphSource::Box(40, 40, -4, 24, 24, 16));
  line_.SetGlyphSource(std::move(fake));
  Show("AWA");
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(CellTexel(1, x, y), 0xFFFF) << x << "," << y;
  EXPECT_EQ(CellTexel(0, 11, 4), 0x0FFF) << "the cell before is untouched";
  EXPECT_EQ(CellTexel(2, 0, 4), 0x0FFF) << "the cell after is untouched";
}

TEST_F(GlyphTextCells, ControlByteEndsTheRendering) {
  // The literal is split because a hex escape takes every hex digit that follows, and B is one.
  Show("A\x01" "B");
  EXPECT_EQ(texture_->uploads, 1);
  EXPECT_EQ(CellTexel(1, 1, 4), 0);
  EXPECT_EQ(CellTexel(2, 1, 4), 0);
}

TEST_F(GlyphTextCells, CircledDigitsComeFromTheCustomTable) {
  // Glyph 5 (0x8745) of the table starts at byte 2048 + 16; only its
  // pixels are set.
  std::vector<uint8_t> table(kGlyphTableBytes, 0);
  // A table row is 64 bytes and holds four glyphs of 16 bytes, two pixels to a byte. Glyph 5 is
  // the second glyph of the second group, hence 32 * 64 = 2048 plus 16. Each 0xFF byte sets two
  // pixels to level 15.
  for (int row = 0; row < 32; ++row)
    for (int b = 0; b < 16; ++b) table[2048 + 16 + row * 64 + b] = 0xFF;
  const std::string digit = "\x87\x45";
  line_.SetCustomGlyphTable(table.data());
  Show(digit);
  EXPECT_EQ(CellTexel(0, 0, 0), 0xFFFF);
  EXPECT_EQ(CellTexel(0, 31, 31), 0xFFFF);
  // Without the table the font's glyph (the fake 22x22 box at (1, 0)).
  line_.SetCustomGlyphTable(nullptr);
  Show(digit);
  EXPECT_EQ(CellTexel(0, 0, 0), 0x0FFF);
  EXPECT_EQ(CellTexel(0, 1, 0), 0xFFFF);
}

TEST_F(GlyphTextCells, DrawPlacesOneSpritePerCharacter) {
  line_.SetPosition(100, 50);
  line_.SetAlpha(128);
  line_.SetColor(0x123456);
  Show("0123456789");
  device_.drawn.clear();
  EXPECT_TRUE(line_.Draw(&device_));
  ASSERT_EQ(device_.drawn.size(), 40u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const GfxVertex* v = &device_.drawn[4 * i];
    const TexelUv uv = GlyphCellUv(i);
    EXPECT_FLOAT_EQ(v[0].x, 100 + 28 * i - 0.5f);
    EXPECT_FLOAT_EQ(v[0].y, 49.5f);
    EXPECT_FLOAT_EQ(v[3].x, 100 + 28 * i + 31.5f);
    EXPECT_FLOAT_EQ(v[3].y, 81.5f);
    EXPECT_FLOAT_EQ(v[0].u, uv.left);
    EXPECT_FLOAT_EQ(v[0].v, uv.top);
    EXPECT_FLOAT_EQ(v[3].u, uv.right);
    EXPECT_FLOAT_EQ(v[3].v, uv.bottom);
    EXPECT_EQ(v[0].diffuse, 0x80123456u);
  }
  // Character 9: cell (0, 1), drawn at x + 224.
  EXPECT_FLOAT_EQ(device_.drawn[32].x, 100 + 224 - 0.5f);
  EXPECT_FLOAT_EQ(device_.drawn[32].v, 0.125f);

  // A refused text draws nothing until a valid one is set.
  EXPECT_EQ(line_.SetText(std::string(64, 'x')), -1);
  device_.drawn.clear();
  line_.Draw(&device_);
  EXPECT_TRUE(device_.drawn.empty());
}

// The same on the offscreen device: what the player sees.
class GlyphTextPixels : public OffscreenScene {};

TEST_F(GlyphTextPixels, CellsShowTheirGlyphsInTheSpriteColour) {
  CGlyphText line;
  line.SetGlyphSource(std::make_unique<CFakeGlyphSource>());
  line.Init(device_.get());
  line.SetPosition(200, 100);
  line.SetColor(0xFF0000);
  ASSERT_EQ(line.SetText("A B"), 0);
  line.Render();
  line.Draw(device_.get());
  const auto p = Read();
  struct Probe {
    int x, y;
    uint32_t want;
  } probes[] = {
      {201, 104, 0xFFFF0000}, {210, 119, 0xFFFF0000}, {200, 104, kBackground}, {211, 104, kBackground},
      {201, 103, kBackground}, {201, 120, kBackground}, {229, 110, kBackground},  // the space
      {257, 104, 0xFFFF0000}, {266, 119, 0xFFFF0000}, {267, 119, kBackground},
  };
  for (const Probe& probe : probes) ExpectPixelNear(p, probe.x, probe.y, probe.want, 0, "glyph line");
}

TEST_F(GlyphTextPixels, KanjiInkStaysInsideItsCells) {
  CGlyphText line;  // the installed 24-pixel gothic
  line.Init(device_.get());
  ASSERT_TRUE(line.GlyphSource()->IsOk()) << line.GlyphSource()->Error();
  line.SetPosition(300, 300);
  ASSERT_EQ(line.SetText(SJIS("漢字")), 0);
  line.Render();
  line.Draw(device_.get());
  const auto p = Read();
  int inside[2] = {0, 0}, outside = 0;
  for (int y = 280; y < 352; ++y)
    for (int x = 280; x < 380; ++x) {
      if (At(p, x, y) == (kBackground | 0xFF000000u)) continue;
      const bool in_rows = y >= 300 && y < 332;
      if (in_rows && x >= 300 && x < 332) ++inside[0];
      else if (in_rows && x >= 328 && x < 360) ++inside[1];
      else ++outside;
    }
  EXPECT_GT(inside[0], 60);
  EXPECT_GT(inside[1], 60);
  EXPECT_EQ(outside, 0);
}

}  // namespace
