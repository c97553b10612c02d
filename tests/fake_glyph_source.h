// A glyph source without fonts, for tests of the text drawing code: glyphs
// are solid boxes (or whatever a test sets), with fixed metrics, and every
// request is counted.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/glyph_source.h"

class CFakeGlyphSource : public IGlyphSource {
 public:
  // Default metrics: a 24-pixel cell with the baseline 20 pixels down.
  CFakeGlyphSource() {
    metrics_.height = 24;
    metrics_.ascent = 20;
    metrics_.descent = 4;
    metrics_.ppem = 24;
  }

  bool IsOk() const override { return error_.empty(); }
  const std::string& Error() const override { return error_; }
  const GlyphFontMetrics& Metrics() const override { return metrics_; }

  // Unless set otherwise: the one-byte space and the full-width space have
  // no ink and advance 12 and 24; other one-byte codes are 10x16 boxes at
  // origin (1, 16), advance 12; two-byte codes 22x22 boxes at origin
  // (1, 20), advance 24; all boxes at level 16.
  bool GetGlyph(uint32_t code, GlyphBitmap* out) override {
    ++requests_[code];
    if (!IsOk() || missing_.count(code)) return false;
    auto it = glyphs_.find(code);
    if (it != glyphs_.end()) {
      *out = it->second;
      return true;
    }
    GlyphBitmap g;
    const bool wide = code > 0xFF;
    g.advance = wide ? 24 : 12;
    if (code != 0x20 && code != 0x8140) *out = Box(wide ? 22 : 10, wide ? 22 : 16, 1, wide ? 20 : 16, g.advance, 16);
    else *out = g;
    return true;
  }

  // A w x h glyph of one level.
  static GlyphBitmap Box(int w, int h, int origin_x, int origin_y, int advance, uint8_t level) {
    GlyphBitmap g;
    g.width = w;
    g.height = h;
    g.origin_x = origin_x;
    g.origin_y = origin_y;
    g.advance = advance;
    g.levels.assign(static_cast<size_t>(w) * h, level);
    return g;
  }

  void SetGlyph(uint32_t code, const GlyphBitmap& glyph) { glyphs_[code] = glyph; }
  void SetMissing(uint32_t code) { missing_[code] = true; }
  void SetMetrics(const GlyphFontMetrics& metrics) { metrics_ = metrics; }
  void SetError(const std::string& error) { error_ = error; }

  int Requests(uint32_t code) const {
    auto it = requests_.find(code);
    return it == requests_.end() ? 0 : it->second;
  }
  int TotalRequests() const {
    int n = 0;
    for (const auto& r : requests_) n += r.second;
    return n;
  }

 private:
  GlyphFontMetrics metrics_;
  std::string error_;
  std::map<uint32_t, GlyphBitmap> glyphs_;
  std::map<uint32_t, bool> missing_;
  std::map<uint32_t, int> requests_;
};
