// Text layout with the fake glyph source: one-byte glyphs are 10x16 boxes
// at origin (1, 16) advancing 12, two-byte glyphs 22x22 at origin (1, 20)
// advancing 24, spaces advance 12 and 24; cell height 24, ascent 20.
#include "resources/text_layout.h"

#include <gtest/gtest.h>

#include "fake_glyph_source.h"
#include "platform/sjis_literal.h"

namespace {

struct Fixture {
  CFakeGlyphSource source;
  CGlyphAtlas atlas{&source};
  TextLayout Lay(const std::string& text, TextRect rect, uint32_t format) {
    return LayoutText(atlas, text, rect, format);
  }
};

// The pen x of each laid glyph (its screen x less its origin x of 1).
std::vector<int> PenXs(const TextLayout& l) {
  std::vector<int> xs;
  for (const auto& g : l.glyphs) xs.push_back(g.screen.x - 1);
  return xs;
}

}  // namespace

TEST(TextLayout, AlignsLinesInTheRectangle) {
  // "AB" is 24 wide, "あい" 48; the rectangle is 100 wide from x 10.
  struct Case {
    const char* text;
    uint32_t format;
    std::vector<int> pens;
    int top;  // of the line
  } cases[] = {
      {"AB", DT_LEFT | DT_TOP, {10, 22}, 5},
      {"AB", DT_CENTER, {48, 60}, 5},
      {"AB", DT_RIGHT, {86, 98}, 5},
      {SJIS("あい"), DT_CENTER, {36, 60}, 5},
      {SJIS("あい"), DT_RIGHT | DT_BOTTOM, {62, 86}, 81 - 24},
      {SJIS("あい"), DT_VCENTER | DT_SINGLELINE, {10, 34}, 5 + (76 - 24) / 2},
      {"A B", DT_RIGHT, {74, 98}, 5},  // the space takes room, draws nothing
  };
  for (const auto& c : cases) {
    Fixture f;
    const TextLayout l = f.Lay(c.text, {10, 5, 110, 81}, c.format);
    EXPECT_EQ(PenXs(l), c.pens) << c.text << " " << c.format;
    ASSERT_FALSE(l.glyphs.empty());
    // A glyph's top is the line top + ascent - origin y.
    const int origin_y = l.glyphs[0].code > 0xFF ? 20 : 16;
    EXPECT_EQ(l.glyphs[0].screen.y, c.top + 20 - origin_y) << c.text << " " << c.format;
    EXPECT_EQ(l.height, 24);
    EXPECT_EQ(l.bounds.top, c.top);
    EXPECT_EQ(l.bounds.right - l.bounds.left, static_cast<int>(std::string(c.text).size()) * 12);
  }
}

TEST(TextLayout, LineEndsStartNewLines) {
  struct Case {
    const char* text;
    uint32_t format;
    int lines;
    std::vector<int> tops;  // screen y of each glyph, less the box offset 4
  } cases[] = {
      {"A\nB", 0, 2, {0, 24}},
      {"A\r\nB\rC", 0, 3, {0, 24, 48}},
      {"A\n\nB", 0, 3, {0, 48}},
      {"A\nB", DT_SINGLELINE, 1, {0, 0}},  // the line end takes no room
      {"A\nB", DT_BOTTOM, 2, {52, 76}},
  };
  for (const auto& c : cases) {
    Fixture f;
    const TextLayout l = f.Lay(c.text, {0, 0, 200, 100}, c.format);
    EXPECT_EQ(l.line_count, c.lines) << c.text;
    EXPECT_EQ(l.height, 24 * c.lines) << c.text;
    std::vector<int> tops;
    for (const auto& g : l.glyphs) tops.push_back(g.screen.y - 4);
    EXPECT_EQ(tops, c.tops) << c.text;
  }
  Fixture f;
  const TextLayout single = f.Lay("A\nB", {0, 0, 200, 100}, DT_SINGLELINE);
  EXPECT_EQ(PenXs(single), (std::vector<int>{0, 12}));
  // Each line is aligned on its own.
  const TextLayout centred = f.Lay(SJIS("AB\nあいう"), {0, 0, 200, 100}, DT_CENTER);
  EXPECT_EQ(PenXs(centred), (std::vector<int>{88, 100, 64, 88, 112}));
  EXPECT_EQ(centred.bounds.left, 64);
  EXPECT_EQ(centred.bounds.right, 136);
}

TEST(TextLayout, WordBreaks) {
  // A rectangle 60 wide holds five one-byte characters or two two-byte ones.
  struct Case {
    const char* text;
    std::vector<int> line_of_glyph;
  } cases[] = {
      {"ab cd ef", {0, 0, 0, 0, 1, 1}},        // "ab cd" is 60: fits; the space at the break goes
      {"abcdefgh ij", {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},  // a long word stands alone and runs over
      {SJIS("あいう"), {0, 0, 1}},             // breaks between two-byte characters
      {SJIS("あい。"), {0, 1, 1}},             // "。" does not start a line
      {SJIS("あ「い"), {0, 1, 1}},             // "「" does not end one
      {"ab  cd", {0, 0, 1, 1}},                // spaces hang at the end of the line
      {"abc\nde fgh", {0, 0, 0, 1, 1, 2, 2, 2}},
  };
  for (const auto& c : cases) {
    Fixture f;
    const TextLayout l = f.Lay(c.text, {0, 0, 60, 200}, DT_WORDBREAK | DT_NOCLIP);
    std::vector<int> lines;
    for (const auto& g : l.glyphs) lines.push_back((g.screen.y - (g.code > 0xFF ? 0 : 4)) / 24);
    EXPECT_EQ(lines, c.line_of_glyph) << c.text;
  }
  // A wrapped line starts at the left again, and is centred on its own.
  Fixture f;
  const TextLayout l = f.Lay("ab cd ef", {0, 0, 60, 200}, DT_WORDBREAK | DT_CENTER);
  EXPECT_EQ(PenXs(l), (std::vector<int>{0, 12, 36, 48, 18, 30}));
  // Without the flag nothing wraps.
  const TextLayout one = f.Lay("ab cd ef", {0, 0, 60, 200}, DT_NOCLIP);
  EXPECT_EQ(one.line_count, 1);
}

TEST(TextLayout, ClipsToTheRectangle) {
  // "A" at pen p on a line at t has its box at (p + 1, t + 4), 10x16.
  struct Case {
    TextRect rect;
    uint32_t format;
    bool shown;
    AtlasRect screen;
    int texel_dx, texel_dy;  // where the shown part starts in the glyph
  } cases[] = {
      {{0, 0, 100, 100}, 0, true, {1, 4, 10, 16}, 0, 0},
      {{0, 0, 6, 100}, 0, true, {1, 4, 5, 16}, 0, 0},             // right edge
      {{0, 0, 100, 10}, 0, true, {1, 4, 10, 6}, 0, 0},            // bottom edge
      {{0, 0, 10, 100}, DT_RIGHT, true, {0, 4, 9, 16}, 1, 0},     // pen at -2: left edge
      {{0, 0, 100, 18}, DT_BOTTOM, true, {1, 0, 10, 14}, 0, 2},   // line at -6: top edge
      {{0, 0, 6, 10}, DT_NOCLIP, true, {1, 4, 10, 16}, 0, 0},
      {{0, 0, 100, 0}, 0, false, {}, 0, 0},
      {{0, 0, 100, 4}, 0, false, {}, 0, 0},
  };
  for (const auto& c : cases) {
    Fixture f;
    const TextLayout l = f.Lay("A", c.rect, c.format);
    ASSERT_EQ(l.glyphs.size(), c.shown ? 1u : 0u) << c.rect.right << "," << c.rect.bottom << " " << c.format;
    if (!c.shown) continue;
    const LaidGlyph& g = l.glyphs[0];
    const AtlasRect& whole = f.atlas.Glyph('A')->texels;
    EXPECT_EQ(g.screen.x, c.screen.x);
    EXPECT_EQ(g.screen.y, c.screen.y);
    EXPECT_EQ(g.screen.w, c.screen.w);
    EXPECT_EQ(g.screen.h, c.screen.h);
    EXPECT_EQ(g.texels.w, g.screen.w);
    EXPECT_EQ(g.texels.h, g.screen.h);
    EXPECT_EQ(g.texels.x, whole.x + c.texel_dx);
    EXPECT_EQ(g.texels.y, whole.y + c.texel_dy);
  }
  // A centred line wider than the rectangle runs over on both sides and
  // is cut at both: 120 pixels in 60 start at pen -30.
  Fixture f;
  const TextLayout centre = f.Lay("ABCDEFGHIJ", {0, 0, 60, 100}, DT_CENTER);
  EXPECT_EQ(centre.glyphs.front().code, 'C');
  EXPECT_EQ(centre.glyphs.back().code, 'H');
  EXPECT_EQ(centre.glyphs.front().screen.x, 0);
  EXPECT_EQ(centre.glyphs.front().texels.x, f.atlas.Glyph('C')->texels.x + 5);
  EXPECT_EQ(centre.glyphs.back().screen.w, 5);
  EXPECT_EQ(f.Lay("ABCDEFGHIJ", {0, 0, 60, 100}, DT_CENTER | DT_NOCLIP).glyphs.size(), 10u);
}

TEST(TextLayout, MissingGlyphsAndControlCodesTakeNoRoom) {
  Fixture f;
  f.source.SetMissing(0x85A0);
  const TextLayout l = f.Lay("A\x85\xA0" "B\tC", {0, 0, 200, 100}, 0);
  EXPECT_EQ(PenXs(l), (std::vector<int>{0, 12, 24}));
  EXPECT_TRUE(f.Lay("", {0, 0, 200, 100}, 0).glyphs.empty());
  EXPECT_EQ(f.Lay("", {0, 0, 200, 100}, 0).height, 0);
  // Full-width and one-byte spaces advance and draw nothing.
  const TextLayout spaced = f.Lay(SJIS("あ　い A"), {0, 0, 200, 100}, 0);
  EXPECT_EQ(PenXs(spaced), (std::vector<int>{0, 48, 84}));
  // Text in a font that is missing draws nothing and does not fail.
  CFakeGlyphSource none;
  none.SetError("missing");
  CGlyphAtlas atlas(&none);
  const TextLayout empty = LayoutText(atlas, "AB", {0, 0, 100, 100}, DT_CENTER);
  EXPECT_TRUE(empty.glyphs.empty());
}
