/*
 * Draws one character into a 16-bit cell from either of two sources, a font glyph or the packed
 * 4-bit table. RenderGlyphCell picks the source from the character code, and both paths end in
 * PutTexel, which does the clipping and skips texels without coverage.
 */
#include "resources/glyph_cell.h"

#include "resources/sjis_text.h"

namespace {

void PutTexel(const GlyphCell& cell, int x, int y, int level, uint16_t colour) {
  if (level <= 0 || x < 0 || y < 0 || x >= cell.width || y >= cell.height) return;
  cell.texels[static_cast<size_t>(y) * cell.width + x] = GlyphTexel(level, colour);
}

}  // namespace

// The bytes go through unsigned char so that values from 0x80 up do not turn negative; 0x81 0x40
// gives 0x8140. Reading the second byte is within the string, as the first is not the terminator.
uint32_t GlyphCharCode(const char* chr) {
  if (!chr || !chr[0]) return 0;
  const auto lead = static_cast<unsigned char>(chr[0]);
  const auto trail = static_cast<unsigned char>(chr[1]);
  if (CSjisText::IsLeadByte(lead) && trail != 0) return lead * 256u + trail;
  return lead;
}

void BlitGlyph(const GlyphCell& cell, const GlyphBitmap& glyph, int ascent, int x, int y, uint16_t colour) {
  if (!cell.texels) return;
  const int left = x + glyph.origin_x;
  // Puts the baseline at y + ascent: with ascent 20, origin 18 and y 0 the top row is 2.
  const int top = y + ascent - glyph.origin_y;
  for (int gy = 0; gy < glyph.height; ++gy)
    for (int gx = 0; gx < glyph.width; ++gx) PutTexel(cell, left + gx, top + gy, glyph.Level(gx, gy), colour);
}

void BlitTableGlyph(const GlyphCell& cell, const uint8_t* table, int n, int x, int y, uint16_t colour) {
  if (!cell.texels || !table || n < 0 || n > 15) return;
  // A band is 32 rows of 64 bytes, 2048 in all, and a glyph is 16 bytes wide. Glyph 5 starts at
  // 2048 + 16 = 2064.
  const uint8_t* start = table + (n / 4) * 2048 + (n % 4) * 16;
  for (int row = 0; row < kGlyphCellSize; ++row) {
    const uint8_t* bytes = start + row * 64;
    for (int col = 0; col < kGlyphCellSize; ++col) {
      const uint8_t b = bytes[col / 2];
      const int level = (col % 2 == 0) ? (b >> 4) : (b & 0x0F);
      PutTexel(cell, x + col, y + row, level, colour);
    }
  }
}

bool RenderGlyphCell(const GlyphCell& cell, const char* chr, uint16_t colour, int x, int y, IGlyphSource* source,
                     const uint8_t* table) {
  const uint32_t code = GlyphCharCode(chr);
  if (code == 0 || code == kFullWidthSpaceCode) return false;
  if (table && code >= kGlyphTableFirstCode && code <= kGlyphTableLastCode) {
    BlitTableGlyph(cell, table, static_cast<int>(code - kGlyphTableFirstCode), x, y, colour);
    return true;
  }
  if (!source) return false;
  GlyphBitmap glyph;
  if (!source->GetGlyph(code, &glyph)) return false;
  BlitGlyph(cell, glyph, source->Metrics().ascent, x, y, colour);
  // False here too, although the glyph was drawn: the result tells the source, not success.
  return false;
}
