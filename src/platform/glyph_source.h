// The glyph source: anti-aliased glyphs of one font at one size, as the
// engine's text drawing takes them. It stands in for the GDI glyph outlines
// in 4-bit grey (GGO_GRAY4_BITMAP) and the GDI font metrics.
//
// Fonts are named by the faces the game asks for; they are found through
// fontconfig by family, for Japanese text:
//   "ＭＳ ゴシック"   -> IPAGothic       (fixed pitch; Debian fonts-ipafont-gothic)
//   "ＭＳ Ｐゴシック" -> IPAPGothic      (proportional; fonts-ipafont-gothic)
//   "Arial"          -> Liberation Sans (fonts-liberation2)
// Any other face is looked up under its own name. When the family is not
// installed the source is not OK, Error() says which font and package are
// missing, and every glyph request fails, so text draws nothing.
//
// Sizes follow GDI: a positive height is the cell height (ascent plus
// descent from the font's usWinAscent and usWinDescent), a negative height
// the em height. Coverage levels are GDI's 0..16.
//
// Character codes are Shift-JIS (CP932) codes: a one-byte character, or
// lead byte x 256 + trail byte. A code without a Unicode mapping, or one the
// font has no glyph for, gives no glyph.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The font metrics that text placement needs, in pixels.
struct GlyphFontMetrics {
  int height = 0;   // ascent + descent: the line height of the font
  int ascent = 0;   // baseline distance from the top of the cell
  int descent = 0;  // bottom of the cell below the baseline
  int ppem = 0;     // pixels per em the glyphs are rasterised at (rounded)
};

// One rasterised glyph, in the form of a GDI glyph outline.
struct GlyphBitmap {
  int width = 0;     // black box width in pixels (0 for a glyph without ink)
  int height = 0;    // black box height in pixels
  int origin_x = 0;  // left of the black box, right of the pen position
  int origin_y = 0;  // top of the black box, above the baseline
  int advance = 0;   // pen advance to the next character (cell increment)
  // width x height coverage levels 0..16, rows top first, tightly packed.
  std::vector<uint8_t> levels;

  uint8_t Level(int x, int y) const { return levels[static_cast<size_t>(y) * width + x]; }
};

// What a font is made from: the face as the game names it (Shift-JIS), the
// GDI height, the weight (400 normal, 700 bold) and the italic flag.
struct GlyphFontDesc {
  std::string face;
  int height = 24;
  int weight = 400;
  bool italic = false;
};

class IGlyphSource {
 public:
  virtual ~IGlyphSource() = default;

  // True when the font was found and opened.
  virtual bool IsOk() const = 0;
  // Why the source is not OK (empty when it is): a line for the log.
  virtual const std::string& Error() const = 0;
  // The metrics; all 0 when the source is not OK.
  virtual const GlyphFontMetrics& Metrics() const = 0;
  // Rasterises one character. False, leaving out empty, when the source is
  // not OK, the code has no mapping or the font has no glyph for it. A
  // glyph without ink (a space) is true with an empty black box and its
  // advance.
  virtual bool GetGlyph(uint32_t code, GlyphBitmap* out) = 0;
};

// The glyph source over the installed fonts. Never null; check IsOk().
std::unique_ptr<IGlyphSource> CreateGlyphSource(const GlyphFontDesc& desc);

// The fontconfig family a face maps to (UTF-8).
std::string GlyphFamilyForFace(const std::string& face);

// Looks up the families of the three faces the game uses and appends a
// message for each one that is missing. True when all are there. For the
// start-up log.
bool CheckGlyphFonts(std::vector<std::string>* messages);
