/*
 * Turns a stored line of text into texture cells, then draws those cells as sprites. Render builds
 * each character in one shared scratch cell and uploads it, while Draw only places sprites and
 * reads neither text nor glyphs. Init must come first, since Render does nothing without the
 * scratch pixels, and a new text or glyph colour shows correctly only after another Render.
 */
#include "resources/glyph_text.h"

#include "resources/font_table.h"
#include "resources/glyph_cell.h"
#include "resources/sjis_text.h"

CGlyphText::CGlyphText() = default;

CGlyphText::~CGlyphText() = default;

IGlyphSource* CGlyphText::GlyphSource() {
  // A source handed in earlier is kept; the font is created only while none is held.
  if (!source_) source_ = CreateGlyphSource(GlyphLineFont());
  return source_.get();
}

bool CGlyphText::Init(CGfxDevice* device) {
  for (int i = 0; i < kMaxChars; ++i) {
    const TexelUv uv = GlyphCellUv(i);
    sprites_[i].Init(0, 0, kGlyphCellSize, kGlyphCellSize, uv.left, uv.top, uv.right, uv.bottom, &texture_);
  }
  texture_.Create(device, 256, 256, GfxFormat::A4R4G4B4);
  cell_.Create(kGlyphCellSize, kGlyphCellSize);
  glyph_colour_ = kWhite;
  custom_table_ = nullptr;
  return true;
}

int CGlyphText::SetText(const std::string& text) {
  const int count = CSjisText().CountChars(text.c_str());
  if (count >= kMaxChars) {
    count_ = -1;
    return -1;
  }
  text_ = text;
  count_ = count;
  return 0;
}

void CGlyphText::Render() {
  column_ = 0;
  row_ = 0;
  if (cell_.GetPixels() == nullptr) return;
  uint16_t* cell = reinterpret_cast<uint16_t*>(cell_.GetPixels());
  const CSjisText sjis;
  for (int i = 1; i <= count_; ++i) {
    const std::string chr = sjis.SubStr(text_, i, 1);
    const auto first = static_cast<unsigned char>(chr.empty() ? 0 : chr[0]);
    if (first < 0x14) break;
    // The scratch cell is shared, so this wipes the previous character; a colour such as 0x0FFF
    // has alpha 0, leaving uncovered texels transparent.
    cell_.Fill(glyph_colour_);
    if (chr != " ") RenderGlyph(cell, chr.c_str(), 0, 0);
    texture_.UploadRect(cell, kGlyphCellSize * column_, kGlyphCellSize * row_, kGlyphCellSize, kGlyphCellSize);
    // Matches GlyphCellRect: the ninth character (i = 9) lands in column 0, row 1, which is cell
    // 8.
    if (++column_ > 7) {
      column_ = 0;
      ++row_;
    }
  }
}

bool CGlyphText::RenderGlyph(uint16_t* cell, const char* chr, int x, int y) {
  return RenderGlyphCell({cell, kGlyphCellSize, kGlyphCellSize}, chr, glyph_colour_, x, y, GlyphSource(),
                         custom_table_);
}

bool CGlyphText::Draw(CGfxDevice* device) {
  for (int i = 0; i < count_; ++i) {
    CSprite& sprite = sprites_[i];
    sprite.SetAlpha(sprite_alpha_);
    sprite.SetColor(sprite_colour_);
    sprite.Draw(device, x_ + static_cast<float>(kCharPitch * i), y_, kGlyphCellSize, kGlyphCellSize);
  }
  return true;
}
