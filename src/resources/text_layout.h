// Laying out interface text the way the font objects' DrawText does: lines
// split at "\n" (also "\r\n" and "\r"), optional word breaks at the
// rectangle's width, left, centred or right-aligned lines, top, centred or
// bottom placement of the block, and clipping to the rectangle. The result
// is a list of glyph quads with their texels in the font's atlas, so that
// drawing them is one sprite per glyph.
//
// Lines are the font's cell height apart; a glyph's black box sits at the
// pen position plus its origin x, and at the line top plus the font ascent
// minus its origin y.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/glyph_atlas.h"

// DrawText format flags.
constexpr uint32_t DT_TOP = 0x0000;
constexpr uint32_t DT_LEFT = 0x0000;
constexpr uint32_t DT_CENTER = 0x0001;
constexpr uint32_t DT_RIGHT = 0x0002;
constexpr uint32_t DT_VCENTER = 0x0004;
constexpr uint32_t DT_BOTTOM = 0x0008;
constexpr uint32_t DT_WORDBREAK = 0x0010;
constexpr uint32_t DT_SINGLELINE = 0x0020;
constexpr uint32_t DT_NOCLIP = 0x0100;
constexpr uint32_t DT_CALCRECT = 0x0400;

// A rectangle as DrawText takes it: right and bottom lie just outside.
struct TextRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// One glyph to draw: where on the screen, and from which texels of which
// atlas page. Both rectangles are already clipped and have the same size.
struct LaidGlyph {
  uint32_t code = 0;
  int page = 0;
  AtlasRect screen;
  AtlasRect texels;
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;
  // The box the lines take after alignment: from the leftmost line start to
  // the rightmost line end, and from the first line top over all lines.
  TextRect bounds;
  // DrawText's result: the height of the text (lines x line height).
  int height = 0;
  int line_count = 0;
};

// Lays text (Shift-JIS) out in rect with the DT_ format flags, taking the
// glyphs from the atlas (which rasterises those it has not seen yet).
// Characters without a glyph and glyphs without ink are not in the list;
// control characters other than line ends take no room. With DT_NOCLIP the
// glyphs are not cut at the rectangle. DT_CALCRECT changes nothing here:
// the caller takes bounds and draws nothing.
TextLayout LayoutText(CGlyphAtlas& atlas, const std::string& text, const TextRect& rect, uint32_t format);
