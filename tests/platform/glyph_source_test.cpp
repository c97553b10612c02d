// The glyph source over the installed fonts (fonts-ipafont-gothic and
// fonts-liberation2, installed by tools/install-deps.sh).
#include "platform/glyph_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/sjis_literal.h"
#include "temp_dir.h"

namespace {

GlyphFontDesc Font(const char* face, int height, int weight = 400, bool italic = false) {
  GlyphFontDesc desc;
  desc.face = face;
  desc.height = height;
  desc.weight = weight;
  desc.italic = italic;
  return desc;
}

int InkSum(const GlyphBitmap& g) {
  int sum = 0;
  for (uint8_t level : g.levels) sum += level;
  return sum;
}

}  // namespace

TEST(GlyphSource, FacesMapToInstalledFamilies) {
  std::vector<std::string> messages;
  EXPECT_TRUE(CheckGlyphFonts(&messages));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(GlyphFamilyForFace(SJIS("ＭＳ ゴシック")), "IPAGothic");
  EXPECT_EQ(GlyphFamilyForFace(SJIS("ＭＳ Ｐゴシック")), "IPAPGothic");
  EXPECT_EQ(GlyphFamilyForFace("Arial"), "Liberation Sans");
}

TEST(GlyphSource, PositiveHeightIsTheCellHeight) {
  // A GDI height is ascent + descent, not the em: the fonts' win ascent and
  // descent exceed their em, so the em comes out smaller than the height.
  struct Case {
    const char* face;
    int height;
  } cases[] = {
      {SJIS("ＭＳ ゴシック"), 24}, {SJIS("ＭＳ Ｐゴシック"), 12}, {SJIS("ＭＳ Ｐゴシック"), 16},
      {SJIS("ＭＳ Ｐゴシック"), 20}, {"Arial", 12},        {"Arial", 24},
  };
  for (const auto& c : cases) {
    auto source = CreateGlyphSource(Font(c.face, c.height));
    ASSERT_TRUE(source->IsOk()) << source->Error();
    const GlyphFontMetrics& m = source->Metrics();
    EXPECT_NEAR(m.height, c.height, 1) << c.face << " " << c.height;
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_LT(m.ppem, c.height) << c.face << " " << c.height;
    EXPECT_GT(m.ascent, 3 * m.descent) << c.face << " " << c.height;
  }
  // A negative height is the em itself.
  auto em = CreateGlyphSource(Font(SJIS("ＭＳ ゴシック"), -24));
  ASSERT_TRUE(em->IsOk());
  EXPECT_EQ(em->Metrics().ppem, 24);
  EXPECT_GT(em->Metrics().height, 24);
}

TEST(GlyphSource, KanjiRasterisesInsideTheGlyphCell) {
  // The glyph-line font: its glyphs are placed at origin x and ascent -
  // origin y of a 32x32 cell and must fit it whole.
  auto source = CreateGlyphSource(Font(SJIS("ＭＳ ゴシック"), 24, 500));
  ASSERT_TRUE(source->IsOk());
  const int ascent = source->Metrics().ascent;
  for (const char* chr : {SJIS("漢"), SJIS("選"), SJIS("あ"), SJIS("ア"), SJIS("Ｗ"), "g"}) {
    const auto* b = reinterpret_cast<const unsigned char*>(chr);
    const uint32_t code = b[1] ? b[0] * 256u + b[1] : b[0];
    GlyphBitmap g;
    ASSERT_TRUE(source->GetGlyph(code, &g)) << std::hex << code;
    ASSERT_GT(g.width, 0);
    ASSERT_EQ(g.levels.size(), static_cast<size_t>(g.width * g.height));
    EXPECT_GE(g.origin_x, 0) << std::hex << code;
    EXPECT_LE(g.origin_x + g.width, 32) << std::hex << code;
    EXPECT_GE(ascent - g.origin_y, 0) << std::hex << code;
    EXPECT_LE(ascent - g.origin_y + g.height, 32) << std::hex << code;
    EXPECT_LE(*std::max_element(g.levels.begin(), g.levels.end()), 16);
    EXPECT_EQ(*std::max_element(g.levels.begin(), g.levels.end()), 16) << "stems are fully covered";
    EXPECT_GT(std::count_if(g.levels.begin(), g.levels.end(), [](uint8_t l) { return l > 0 && l < 16; }), 0)
        << "edges are anti-aliased";
  }
  GlyphBitmap kanji;
  ASSERT_TRUE(source->GetGlyph(0x8ABF, &kanji));  // 漢
  EXPECT_GT(InkSum(kanji), 16 * 60);
  EXPECT_GE(kanji.width, 16);
  EXPECT_GE(kanji.height, 16);
}

TEST(GlyphSource, Cp932CodesAndMissingGlyphs) {
  auto gothic = CreateGlyphSource(Font(SJIS("ＭＳ ゴシック"), 24, 500));
  auto arial = CreateGlyphSource(Font("Arial", 12));
  ASSERT_TRUE(gothic->IsOk());
  ASSERT_TRUE(arial->IsOk());
  struct Case {
    IGlyphSource* source;
    uint32_t code;
    bool glyph;
    bool ink;
  } cases[] = {
      {gothic.get(), 0x8740, true, true},    // circled digit one, a CP932 extension
      {gothic.get(), 0x8749, true, true},    // circled digit ten
      {gothic.get(), 0x81A4, true, true},    // the pause sign
      {gothic.get(), 0x8140, true, false},   // full-width space
      {gothic.get(), 0x20, true, false},     // space
      {gothic.get(), 0xB1, true, true},      // half-width katakana
      {gothic.get(), 0x85A0, false, false},  // no mapping
      {gothic.get(), 0x82, false, false},    // a lone lead byte
      {arial.get(), 'A', true, true},
      {arial.get(), 0x8ABF, false, false},   // the Latin font has no kanji
  };
  for (const auto& c : cases) {
    GlyphBitmap g;
    EXPECT_EQ(c.source->GetGlyph(c.code, &g), c.glyph) << std::hex << c.code;
    EXPECT_EQ(InkSum(g) > 0, c.ink) << std::hex << c.code;
    if (c.glyph) {
      EXPECT_GT(g.advance, 0) << std::hex << c.code;
    }
  }
}

TEST(GlyphSource, FixedAndProportionalPitch) {
  auto fixed = CreateGlyphSource(Font(SJIS("ＭＳ ゴシック"), 24));
  auto proportional = CreateGlyphSource(Font(SJIS("ＭＳ Ｐゴシック"), 24));
  auto advance = [](IGlyphSource& s, uint32_t code) {
    GlyphBitmap g;
    EXPECT_TRUE(s.GetGlyph(code, &g));
    return g.advance;
  };
  EXPECT_EQ(advance(*fixed, 'i'), advance(*fixed, 'W'));
  EXPECT_EQ(2 * advance(*fixed, 'i'), advance(*fixed, 0x82A0));  // あ is two cells
  EXPECT_LT(advance(*proportional, 'i'), advance(*proportional, 'W'));
}

TEST(GlyphSource, BoldAndItalicChangeTheShapes) {
  // The P Gothic family has neither a bold nor an italic face: both are made
  // from the regular one.
  auto regular = CreateGlyphSource(Font(SJIS("ＭＳ Ｐゴシック"), 20));
  auto bold = CreateGlyphSource(Font(SJIS("ＭＳ Ｐゴシック"), 20, 700));
  auto italic = CreateGlyphSource(Font(SJIS("ＭＳ Ｐゴシック"), 18, 400, true));
  auto upright = CreateGlyphSource(Font(SJIS("ＭＳ Ｐゴシック"), 18));
  GlyphBitmap r, b, i, u;
  ASSERT_TRUE(regular->GetGlyph('H', &r));
  ASSERT_TRUE(bold->GetGlyph('H', &b));
  ASSERT_TRUE(italic->GetGlyph('l', &i));
  ASSERT_TRUE(upright->GetGlyph('l', &u));
  EXPECT_GT(InkSum(b), InkSum(r) * 5 / 4);
  EXPECT_GT(i.width, u.width + 1) << "a slanted stem is wider than an upright one";
  // Weight 500 is still the regular face.
  auto medium = CreateGlyphSource(Font(SJIS("ＭＳ Ｐゴシック"), 20, 500));
  GlyphBitmap m;
  ASSERT_TRUE(medium->GetGlyph('H', &m));
  EXPECT_EQ(m.levels, r.levels);
}

TEST(GlyphSource, MissingFontSaysSoAndDrawsNothing) {
  auto source = CreateGlyphSource(Font("NoSuchFaceAnywhere", 24));
  EXPECT_FALSE(source->IsOk());
  EXPECT_NE(source->Error().find("NoSuchFaceAnywhere"), std::string::npos) << source->Error();
  EXPECT_EQ(source->Metrics().height, 0);
  GlyphBitmap g;
  g.advance = 7;
  EXPECT_FALSE(source->GetGlyph('A', &g));
  EXPECT_EQ(g.advance, 7) << "the output is left alone";
}

namespace {

// Runs in a process whose fontconfig knows no fonts at all; the exit code
// names the first check that failed.
int CheckWithoutFonts() {
  TempDir dir;
  const std::string conf =
      dir.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + dir.path() + "</cachedir></fontconfig>\n");
  setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  std::vector<std::string> messages;
  if (CheckGlyphFonts(&messages) || messages.size() != 3) return 1;
  if (messages[0].find("IPAGothic") == std::string::npos ||
      messages[0].find("fonts-ipafont-gothic") == std::string::npos ||
      messages[2].find("Liberation Sans") == std::string::npos ||
      messages[2].find("fonts-liberation2") == std::string::npos)
    return 2;
  auto source = CreateGlyphSource(Font(SJIS("ＭＳ ゴシック"), 24, 500));
  GlyphBitmap g;
  if (source->IsOk() || source->Error() != messages[0] || source->GetGlyph(0x8ABF, &g)) return 3;
  return 0;
}

}  // namespace

TEST(GlyphSourceDeathTest, UninstalledFontsAreNamedWithTheirPackages) {
  // "threadsafe" runs the check in a fresh process, before fontconfig has
  // been started there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(CheckWithoutFonts()), testing::ExitedWithCode(0), "");
}
