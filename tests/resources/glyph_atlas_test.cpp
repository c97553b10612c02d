/*
 * Checks how the atlas turns character codes into packed, uploadable glyphs. A lookup asks the
 * fake source for a bitmap the first time, places it on a page with a clear border, writes it as
 * white texels with the coverage in alpha, and grows the page's dirty rectangle. Later lookups
 * return the stored entry until Clear. Taking the dirty rectangle also resets it, so the order of
 * lookups and takes matters in these tests.
 */
#include "resources/glyph_atlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "fake_glyph_source.h"

namespace {

// The comparisons are strict, so rectangles that merely touch do not overlap: widths of 2 at x = 0
// and x = 2 fail on 2 < 2.
bool Overlap(const AtlasRect& a, const AtlasRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

AtlasRect Grow(const AtlasRect& r) { return {r.x - 1, r.y - 1, r.w + 2, r.h + 2}; }

// Texels are 4 bytes with alpha last, stored row by row: the alpha of (1, 0) is byte 7. The page
// must exist, since PageTexels returns null otherwise.
uint8_t AlphaAt(const CGlyphAtlas& atlas, int page, int x, int y) {
  return atlas.PageTexels(page)[(y * CGlyphAtlas::kPageSize + x) * 4 + 3];
}

}  // namespace

TEST(GlyphAtlas, RasterisesEachCodeOnce) {
  CFakeGlyphSource source;
  source.SetMissing(0x85A0);
  CGlyphAtlas atlas(&source);
  const AtlasGlyph* a = atlas.Glyph(0x82A0);
  ASSERT_NE(a, nullptr);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(atlas.Glyph(0x82A0), a);
    // A missing glyph is remembered too: five lookups end in the single request counted below.
    EXPECT_EQ(atlas.Glyph(0x85A0), nullptr);
  }
  EXPECT_EQ(source.Requests(0x82A0), 1);
  EXPECT_EQ(source.Requests(0x85A0), 1);
  EXPECT_EQ(a->advance, 24);
  EXPECT_EQ(a->origin_x, 1);
  EXPECT_EQ(a->origin_y, 20);
  // A space has its advance and nothing to draw.
  const AtlasGlyph* space = atlas.Glyph(' ');
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->page, -1);
  EXPECT_EQ(space->advance, 12);
  // Clear forgets everything.
  atlas.Clear();
  EXPECT_EQ(atlas.PageCount(), 0);
  atlas.Glyph(0x82A0);
  EXPECT_EQ(source.Requests(0x82A0), 2);
}

TEST(GlyphAtlas, PacksWithoutOverlapAndOpensPages) {
  // 300 glyphs of 22x22 with a clear texel around each: 10 shelves of 10
  // fit a 256x256 page, so three pages are needed.
  CFakeGlyphSource source;
  CGlyphAtlas atlas(&source);
  std::vector<AtlasGlyph> glyphs;
  for (uint32_t code = 0x8840; code < 0x8840 + 300; ++code) {
    const AtlasGlyph* g = atlas.Glyph(code);
    ASSERT_NE(g, nullptr);
    ASSERT_GE(g->page, 0);
    // Stores a copy, so the comparison below does not depend on the atlas keeping its entries in
    // place.
    glyphs.push_back(*g);
  }
  EXPECT_EQ(atlas.PageCount(), 3);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const AtlasRect& r = glyphs[i].texels;
    EXPECT_EQ(r.w, 22);
    EXPECT_EQ(r.h, 22);
    EXPECT_GE(r.x, 1);
    EXPECT_GE(r.y, 1);
    EXPECT_LE(r.x + r.w, CGlyphAtlas::kPageSize - 1);
    EXPECT_LE(r.y + r.h, CGlyphAtlas::kPageSize - 1);
    for (size_t j = i + 1; j < glyphs.size(); ++j)
      if (glyphs[i].page == glyphs[j].page) {
        // Growing one of the two boxes asks for at least one clear texel between them: a 22-wide
        // glyph at x = 1 allows the next one at 24, not at 23.
        EXPECT_FALSE(Overlap(Grow(r), glyphs[j].texels)) << i << " " << j;
      }
  }
}

TEST(GlyphAtlas, TexelsAreWhiteWithCoverageAlpha) {
  struct Case {
    int level;
    uint8_t alpha;
  } cases[] = {{0, 0}, {1, 16}, {8, 128}, {15, 239}, {16, 255}};
  // The expected values are level * 255 / 16 rounded to the nearest: 8 gives 127.5 and so 128, 15
  // gives 239.06 and so 239.
  for (const auto& c : cases) EXPECT_EQ(CGlyphAtlas::LevelAlpha(c.level), c.alpha) << c.level;

  CFakeGlyphSource source;
  GlyphBitmap g = CFakeGlyphSource::Box(3, 2, 0, 10, 4, 16);
  // Levels run row by row, so the second row of this 3x2 glyph starts at the 4.
  g.levels = {0, 8, 16, 4, 12, 1};
  source.SetGlyph('q', g);
  CGlyphAtlas atlas(&source);
  const AtlasGlyph* q = atlas.Glyph('q');
  ASSERT_NE(q, nullptr);
  const uint8_t expected[] = {0, 128, 255, 64, 191, 16};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const uint8_t* texel = atlas.PageTexels(q->page) + ((q->texels.y + y) * 256 + q->texels.x + x) * 4;
      EXPECT_EQ(texel[0], 0xFF);
      EXPECT_EQ(texel[1], 0xFF);
      EXPECT_EQ(texel[2], 0xFF);
      EXPECT_EQ(texel[3], expected[y * 3 + x]) << x << "," << y;
    }
  // The border around it stays clear.
  EXPECT_EQ(AlphaAt(atlas, q->page, q->texels.x + 3, q->texels.y), 0);
  EXPECT_EQ(AlphaAt(atlas, q->page, q->texels.x, q->texels.y + 2), 0);
}

TEST(GlyphAtlas, DirtyRectanglesSayWhatToUpload) {
  CFakeGlyphSource source;
  CGlyphAtlas atlas(&source);
  const AtlasGlyph* a = atlas.Glyph(0x82A0);
  ASSERT_NE(a, nullptr);
  // A new page goes up whole.
  AtlasRect dirty = atlas.TakeDirtyRect(0);
  EXPECT_EQ(dirty.x, 0);
  EXPECT_EQ(dirty.w, 256);
  EXPECT_EQ(dirty.h, 256);
  EXPECT_TRUE(atlas.TakeDirtyRect(0).Empty());
  // Seen glyphs change nothing; new ones mark the union of their boxes.
  atlas.Glyph(0x82A0);
  EXPECT_TRUE(atlas.TakeDirtyRect(0).Empty());
  const AtlasGlyph* b = atlas.Glyph(0x82A2);
  const AtlasGlyph* c = atlas.Glyph('c');
  // The two new glyphs sit side by side, b on the left, so the union runs from b's left edge to
  // c's right edge and down to the taller one.
  dirty = atlas.TakeDirtyRect(0);
  EXPECT_EQ(dirty.x, b->texels.x);
  EXPECT_EQ(dirty.y, b->texels.y);
  EXPECT_EQ(dirty.x + dirty.w, c->texels.x + c->texels.w);
  EXPECT_EQ(dirty.y + dirty.h, std::max(b->texels.y + b->texels.h, c->texels.y + c->texels.h));
  EXPECT_TRUE(atlas.TakeDirtyRect(5).Empty());
  EXPECT_EQ(atlas.PageTexels(5), nullptr);
}

TEST(GlyphAtlas, OversizedGlyphKeepsItsAdvanceOnly) {
  CFakeGlyphSource source;
  // 300 texels cannot fit a 256-texel page, so the glyph is kept like a space: page -1, and no
  // page is opened for it.
  source.SetGlyph('W', CFakeGlyphSource::Box(300, 10, 0, 10, 300, 16));
  CGlyphAtlas atlas(&source);
  const AtlasGlyph* w = atlas.Glyph('W');
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->page, -1);
  EXPECT_EQ(w->advance, 300);
  EXPECT_EQ(atlas.PageCount(), 0);
}

TEST(GlyphAtlas, TexelRectangleUvs) {
  // Texels divide by the page size of 256, and right and bottom are the exclusive edges: (64 + 16)
  // / 256 = 0.3125.
  const TexelUv uv = TexelRectUv({64, 32, 16, 8});
  EXPECT_FLOAT_EQ(uv.left, 0.25f);
  EXPECT_FLOAT_EQ(uv.top, 0.125f);
  EXPECT_FLOAT_EQ(uv.right, 80.0f / 256);
  EXPECT_FLOAT_EQ(uv.bottom, 40.0f / 256);
}
