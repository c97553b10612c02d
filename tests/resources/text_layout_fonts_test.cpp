// Text layout with the installed fonts: the seven interface fonts place
// their ink where the alignment says.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sjis_literal.h"
#include "resources/font_table.h"
#include "resources/text_layout.h"

namespace {

struct Ink {
  int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
  bool Any() const { return right >= left; }
};

// The box of the texels with coverage, in screen pixels.
Ink InkOf(const CGlyphAtlas& atlas, const TextLayout& layout) {
  Ink ink;
  for (const LaidGlyph& g : layout.glyphs) {
    const uint8_t* page = atlas.PageTexels(g.page);
    for (int y = 0; y < g.texels.h; ++y)
      for (int x = 0; x < g.texels.w; ++x)
        if (page[((g.texels.y + y) * CGlyphAtlas::kPageSize + g.texels.x + x) * 4 + 3] > 0) {
          ink.left = std::min(ink.left, g.screen.x + x);
          ink.right = std::max(ink.right, g.screen.x + x + 1);
          ink.top = std::min(ink.top, g.screen.y + y);
          ink.bottom = std::max(ink.bottom, g.screen.y + y + 1);
        }
  }
  return ink;
}

}  // namespace

TEST(TextLayoutFonts, AlignedTextLandsInItsRectangle) {
  const char* texts[] = {SJIS("セーブしますか？"), SJIS("ロード"), SJIS("BGM 音量"), "Page 12/20"};
  const TextRect rect = {100, 50, 500, 90};
  for (int f = 0; f < kInterfaceFontCount; ++f) {
    const InterfaceFontDesc& desc = kInterfaceFonts[f];
    auto source = CreateGlyphSource(InterfaceGlyphFont(desc.height, desc.italic, desc.bold, desc.face));
    ASSERT_TRUE(source->IsOk()) << source->Error();
    CGlyphAtlas atlas(source.get());
    const int line_height = atlas.Metrics().height;
    EXPECT_NEAR(line_height, desc.height, 1) << f;
    for (const char* text : texts) {
      // The Latin font has no Japanese glyphs: it is given Latin text only.
      const std::string t = text;
      if (f == kFontLatin && std::any_of(t.begin(), t.end(), [](char c) { return c & 0x80; })) continue;
      for (uint32_t format : {DT_LEFT, DT_CENTER, DT_RIGHT}) {
        const TextLayout layout = LayoutText(atlas, text, rect, format);
        const Ink ink = InkOf(atlas, layout);
        ASSERT_TRUE(ink.Any()) << f << " " << text;
        SCOPED_TRACE(testing::Message() << "font " << f << " format " << format << " text " << text);
        if (format == DT_LEFT) {
          EXPECT_NEAR(ink.left, rect.left, 2);
        } else if (format == DT_RIGHT) {
          EXPECT_NEAR(ink.right, rect.right, 2);
        } else {
          EXPECT_NEAR(ink.left - rect.left, rect.right - ink.right, 2 * 2);
        }
        EXPECT_GE(ink.left, rect.left);
        EXPECT_LE(ink.right, rect.right);
        // The ink stays on its line.
        EXPECT_GE(ink.top, rect.top);
        EXPECT_LE(ink.bottom, rect.top + line_height);
      }
    }
  }
}

TEST(TextLayoutFonts, CentredBlockOfWrappedLines) {
  const InterfaceFontDesc& desc = kInterfaceFonts[kFontStandard];
  auto source = CreateGlyphSource(InterfaceGlyphFont(desc.height, desc.italic, desc.bold, desc.face));
  ASSERT_TRUE(source->IsOk());
  CGlyphAtlas atlas(source.get());
  // Too long for one line of 200 pixels: it wraps, and the block sits in
  // the middle of the rectangle.
  const TextRect rect = {0, 0, 200, 200};
  const TextLayout layout =
      LayoutText(atlas, SJIS("ゲームを終了してタイトル画面に戻りますか？"), rect, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
  EXPECT_EQ(layout.line_count, 2);
  const Ink ink = InkOf(atlas, layout);
  EXPECT_NEAR(ink.left - rect.left, rect.right - ink.right, 4);
  EXPECT_NEAR(ink.top - rect.top, rect.bottom - ink.bottom, 6);
  EXPECT_LE(layout.bounds.right - layout.bounds.left, 200);
}
