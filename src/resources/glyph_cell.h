// Rasterising one character into a 16-bit A4R4G4B4 glyph cell: the step
// the choice labels (CGlyphText) and the message window (CTEXTBOX) share.
//
// A glyph texel is (coverage level << 12) + the 12-bit glyph colour 0x0RGB,
// the level taken from 1..16 and clamped to 15. Texels where the glyph has
// no coverage are left as they are (the caller fills the cell first).
// Texels that would fall outside the cell are not written.
#pragma once

#include <cstdint>

#include "platform/glyph_source.h"
#include "resources/glyph_atlas.h"

constexpr int kGlyphCellSize = 32;

// The first and last code of the circled digits, drawn from the message
// window's glyph table while one is set.
constexpr uint32_t kGlyphTableFirstCode = 0x8740;
constexpr uint32_t kGlyphTableLastCode = 0x874F;
// The full-width space: never drawn.
constexpr uint32_t kFullWidthSpaceCode = 0x8140;
// Size of the glyph table: 128 x 128 pixels of 4 bits, rows top first.
constexpr int kGlyphTableBytes = 8192;

// Cell i of a 256x256 glyph texture: column i mod 8, row i div 8 of the
// 8x8 grid of 32x32 cells.
inline AtlasRect GlyphCellRect(int i) {
  return {kGlyphCellSize * (i % 8), kGlyphCellSize * (i / 8), kGlyphCellSize, kGlyphCellSize};
}
inline TexelUv GlyphCellUv(int i) { return TexelRectUv(GlyphCellRect(i)); }

// The texel of a coverage level (0..16) in a glyph colour.
inline uint16_t GlyphTexel(int level, uint16_t colour) {
  return static_cast<uint16_t>(((level > 15 ? 15 : level) << 12) + colour);
}

// The code of the character at the start of chr: the byte for a one-byte
// character, lead x 256 + trail for a two-byte one (a lead byte with no
// trail byte counts as a one-byte character). 0 for an empty string.
uint32_t GlyphCharCode(const char* chr);

// A 16-bit cell in memory: width x height texels, rows of width texels.
struct GlyphCell {
  uint16_t* texels = nullptr;
  int width = kGlyphCellSize;
  int height = kGlyphCellSize;
};

// Writes a glyph with its top-left at (x + origin x, y + ascent - origin y).
void BlitGlyph(const GlyphCell& cell, const GlyphBitmap& glyph, int ascent, int x, int y, uint16_t colour);

// Writes glyph n (0..15) of the glyph table with its top-left at (x, y).
// The table holds four 32x32 glyphs side by side in each band of 32 rows,
// 64 bytes per row; the high nibble of a byte is the left pixel.
void BlitTableGlyph(const GlyphCell& cell, const uint8_t* table, int n, int x, int y, uint16_t colour);

// Rasterises the character at the start of chr at (x, y) of the cell:
// nothing for the full-width space, the glyph table for the circled digits
// while table is not null, otherwise the glyph source (nothing when it has
// no glyph). Returns true when the glyph came from the table.
bool RenderGlyphCell(const GlyphCell& cell, const char* chr, uint16_t colour, int x, int y, IGlyphSource* source,
                     const uint8_t* table);
