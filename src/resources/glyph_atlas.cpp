/*
 * Turns character codes into packed texel rectangles, filling pages in memory as new codes arrive.
 * A request first consults the stored glyphs and the stored misses; only then is the source asked,
 * room found on a shelf and the coverage written. Each write widens the page's dirty rectangle,
 * which the user takes and uploads before drawing from that page. Glyphs are not evicted one by
 * one: pages are added as needed until Clear drops everything.
 */
#include "resources/glyph_atlas.h"

#include <algorithm>

namespace {

// Clear texels kept between glyphs and around the page edge.
constexpr int kGap = 1;

// The smallest rectangle around both. An empty one is passed over, since its (0, 0) corner would
// otherwise stretch the result: {10, 10, 5, 5} and {20, 12, 4, 8} give {10, 10, 14, 10}.
AtlasRect Union(const AtlasRect& a, const AtlasRect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

const GlyphFontMetrics kNoMetrics;

}  // namespace

CGlyphAtlas::CGlyphAtlas(IGlyphSource* source) : source_(source) {}

const GlyphFontMetrics& CGlyphAtlas::Metrics() const { return source_ ? source_->Metrics() : kNoMetrics; }

// The returned pointer survives later requests, because an unordered_map does not move its
// elements when it grows; Clear ends it. A glyph without ink or too large for a page is stored
// with page -1, so its advance still counts.
const AtlasGlyph* CGlyphAtlas::Glyph(uint32_t code) {
  auto it = glyphs_.find(code);
  if (it != glyphs_.end()) return &it->second;
  if (!source_ || missing_.count(code)) return nullptr;
  GlyphBitmap bitmap;
  if (!source_->GetGlyph(code, &bitmap)) {
    missing_.emplace(code, true);
    return nullptr;
  }
  AtlasGlyph glyph;
  glyph.origin_x = bitmap.origin_x;
  glyph.origin_y = bitmap.origin_y;
  glyph.advance = bitmap.advance;
  int page = -1, x = 0, y = 0;
  if (bitmap.width > 0 && bitmap.height > 0 && Place(bitmap.width, bitmap.height, &page, &x, &y)) {
    glyph.page = page;
    glyph.texels = {x, y, bitmap.width, bitmap.height};
    Write(page, x, y, bitmap);
  }
  return &glyphs_.emplace(code, glyph).first->second;
}

const uint8_t* CGlyphAtlas::PageTexels(int page) const {
  if (page < 0 || page >= PageCount()) return nullptr;
  return pages_[page]->texels.data();
}

AtlasRect CGlyphAtlas::TakeDirtyRect(int page) {
  if (page < 0 || page >= PageCount()) return {};
  AtlasRect dirty = pages_[page]->dirty;
  pages_[page]->dirty = {};
  return dirty;
}

void CGlyphAtlas::Clear() {
  glyphs_.clear();
  missing_.clear();
  pages_.clear();
}

bool CGlyphAtlas::Place(int w, int h, int* page, int* x, int* y) {
  // With a gap on both sides the largest side is 254. This test also guarantees that the fresh
  // page below has room, and PlaceInPage relies on it for the width of a new shelf.
  if (w + 2 * kGap > kPageSize || h + 2 * kGap > kPageSize) return false;
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (PlaceInPage(*pages_[i], w, h, x, y)) {
      *page = static_cast<int>(i);
      return true;
    }
  }
  auto fresh = std::make_unique<Page>();
  fresh->texels.assign(static_cast<size_t>(kPageSize) * kPageSize * kBytesPerTexel, 0);
  fresh->next_shelf_y = kGap;
  // The whole page goes up once, so the texture holds no stale texels.
  fresh->dirty = {0, 0, kPageSize, kPageSize};
  pages_.push_back(std::move(fresh));
  *page = static_cast<int>(pages_.size() - 1);
  return PlaceInPage(*pages_.back(), w, h, x, y);
}

bool CGlyphAtlas::PlaceInPage(Page& page, int w, int h, int* x, int* y) {
  // The lowest shelf that takes the glyph, so that tall shelves stay for
  // tall glyphs.
  Shelf* best = nullptr;
  for (auto& shelf : page.shelves) {
    if (shelf.height >= h && shelf.next_x + w + kGap <= kPageSize && (!best || shelf.height < best->height))
      best = &shelf;
  }
  if (!best) {
    // A new shelf takes the height of its first glyph for good. On a fresh page a glyph 20 high
    // opens a shelf at y 1, and the next one starts at 22.
    if (page.next_shelf_y + h + kGap > kPageSize) return false;
    page.shelves.push_back({page.next_shelf_y, h, kGap});
    page.next_shelf_y += h + kGap;
    best = &page.shelves.back();
  }
  *x = best->next_x;
  *y = best->y;
  best->next_x += w + kGap;
  return true;
}

void CGlyphAtlas::Write(int page, int x, int y, const GlyphBitmap& glyph) {
  Page& p = *pages_[page];
  for (int gy = 0; gy < glyph.height; ++gy) {
    uint8_t* row = p.texels.data() + (static_cast<size_t>(y + gy) * kPageSize + x) * kBytesPerTexel;
    for (int gx = 0; gx < glyph.width; ++gx) {
      uint8_t* texel = row + gx * kBytesPerTexel;
      texel[0] = texel[1] = texel[2] = 0xFF;
      texel[3] = LevelAlpha(glyph.Level(gx, gy));
    }
  }
  // On a page not yet uploaded the dirty rectangle already covers everything, so this leaves it
  // unchanged.
  p.dirty = Union(p.dirty, {x, y, glyph.width, glyph.height});
}
