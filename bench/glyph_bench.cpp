// Costs of the text drawing's CPU side with the installed fonts: typing a
// message-window page (83 glyphs rasterised into 32x32 cells), and
// laying out an interface line once its glyphs are in the atlas (what
// DrawText pays every frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/sjis_literal.h"
#include "resources/font_table.h"
#include "resources/glyph_cell.h"
#include "resources/text_layout.h"

namespace {

// Three lines of two-byte characters, about a full message-window page.
constexpr const char* kPage = SJIS("朝の光が窓から差し込んで、部屋の中を静かに照らしていた。"
                     "机の上には読みかけの本と冷めた紅茶が置かれたままだった。"
                     "遠くで鳥の声が聞こえる。今日もまた新しい一日が始まる。");

void BM_RasterisePage(benchmark::State& state) {
  auto source = CreateGlyphSource(GlyphLineFont());
  if (!source->IsOk()) {
    state.SkipWithError(source->Error().c_str());
    return;
  }
  std::vector<uint16_t> texels(kGlyphCellSize * kGlyphCellSize);
  const GlyphCell cell{texels.data(), kGlyphCellSize, kGlyphCellSize};
  int glyphs = 0;
  for (auto _ : state) {
    for (const char* p = kPage; *p; p += GlyphCharCode(p) > 0xFF ? 2 : 1) {
      std::fill(texels.begin(), texels.end(), 0);
      RenderGlyphCell(cell, p, 0x0FFF, 0, 0, source.get(), nullptr);
      ++glyphs;
    }
    benchmark::DoNotOptimize(texels.data());
  }
  state.SetItemsProcessed(glyphs);
}
BENCHMARK(BM_RasterisePage)->Unit(benchmark::kMicrosecond);

void BM_LayoutMenuLine(benchmark::State& state) {
  const InterfaceFontDesc& desc = kInterfaceFonts[kFontStandard];
  auto source = CreateGlyphSource(InterfaceGlyphFont(desc.height, desc.italic, desc.bold, desc.face));
  if (!source->IsOk()) {
    state.SkipWithError(source->Error().c_str());
    return;
  }
  CGlyphAtlas atlas(source.get());
  const TextRect rect = {100, 100, 700, 140};
  LayoutText(atlas, SJIS("上書きしてもよろしいですか？ (Yes / No)"), rect, DT_CENTER);
  for (auto _ : state) {
    TextLayout layout = LayoutText(atlas, SJIS("上書きしてもよろしいですか？ (Yes / No)"), rect, DT_CENTER);
    benchmark::DoNotOptimize(layout.glyphs.data());
  }
}
BENCHMARK(BM_LayoutMenuLine)->Unit(benchmark::kMicrosecond);

}  // namespace
