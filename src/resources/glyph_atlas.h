// The glyph atlas of one interface font: every character is rasterised once,
// on its first use, and packed into 256x256 CPU pages in A8R8G8B8 (white
// texels whose alpha is the coverage), ready to be uploaded into device
// textures of the same size. A page remembers the part that changed since
// it was last uploaded.
//
// Glyphs are packed on shelves with one texel of clear border around each,
// so a glyph drawn with its own texel rectangle never shows its neighbour.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/glyph_source.h"

// A rectangle of texels or pixels: x, y of its top-left, width, height.
struct AtlasRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
};

// The UV rectangle of a texel rectangle in a square texture: each texel of
// the rectangle maps onto one pixel of a quad of the same size.
struct TexelUv {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};
inline TexelUv TexelRectUv(const AtlasRect& r, int texture_size = 256) {
  const float s = static_cast<float>(texture_size);
  return {r.x / s, r.y / s, (r.x + r.w) / s, (r.y + r.h) / s};
}

// One character of the atlas.
struct AtlasGlyph {
  int page = -1;     // -1: nothing to draw (no ink, or it did not fit)
  AtlasRect texels;  // the black box in its page
  int origin_x = 0;  // as GlyphBitmap
  int origin_y = 0;
  int advance = 0;
};

class CGlyphAtlas {
 public:
  static constexpr int kPageSize = 256;
  static constexpr int kBytesPerTexel = 4;  // A8R8G8B8: B, G, R, A in memory

  // The source is not owned and must outlive the atlas.
  explicit CGlyphAtlas(IGlyphSource* source);

  // The glyph of a code; rasterised and packed on its first request. Null
  // when the source has no glyph for it (that answer is kept as well).
  const AtlasGlyph* Glyph(uint32_t code);

  const GlyphFontMetrics& Metrics() const;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  // kPageSize x kPageSize texels, rows of kPageSize x 4 bytes.
  const uint8_t* PageTexels(int page) const;
  // The part of a page written since the last call (empty when nothing
  // was), and forgets it: what must be uploaded before drawing.
  AtlasRect TakeDirtyRect(int page);

  // Forgets every glyph and page (the textures they were uploaded to must
  // be made again).
  void Clear();

  // The alpha of a coverage level 0..16.
  static uint8_t LevelAlpha(int level) { return static_cast<uint8_t>((level * 255 + 8) / 16); }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int next_x = 0;
  };
  struct Page {
    std::vector<uint8_t> texels;
    std::vector<Shelf> shelves;
    int next_shelf_y = 0;
    AtlasRect dirty;
  };

  // Finds room for a w x h block; false when it is larger than a page.
  bool Place(int w, int h, int* page, int* x, int* y);
  bool PlaceInPage(Page& page, int w, int h, int* x, int* y);
  void Write(int page, int x, int y, const GlyphBitmap& glyph);

  IGlyphSource* source_;
  std::unordered_map<uint32_t, AtlasGlyph> glyphs_;
  std::unordered_map<uint32_t, bool> missing_;
  std::vector<std::unique_ptr<Page>> pages_;
};
