// A glyph text line: one line of Shift-JIS text, fewer than 64 characters,
// in the anti-aliased glyphs of the 24-pixel "ＭＳ ゴシック" font. Each
// character is rasterised once, when the text is rendered, into its own
// 32x32 cell of a 256x256 A4R4G4B4 texture; the line is then drawn every
// frame as one sprite per character, 28 pixels apart. The choice labels
// are glyph text lines.
//
// Cells: character i (0-based) goes to cell i, column i mod 8 and row
// i div 8 of the 8x8 grid, and is drawn at (x + 28 i, y). A glyph texel is
// (coverage level << 12) + the 12-bit glyph colour 0x0RGB (level 1..15);
// texels without coverage hold the glyph colour with alpha 0. Cells of a
// longer earlier text beyond the new count are not cleared; they are just
// not drawn.
//
// The font is made when the object is first asked for a glyph (the game
// object is built at static construction, before any font lookup is
// wanted); a missing font draws empty cells.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/glyph_source.h"
#include "resources/dynamic_texture.h"
#include "resources/image.h"
#include "resources/sprite.h"

class CGlyphText {
 public:
  static constexpr int kMaxChars = 64;  // a text must have fewer characters
  static constexpr int kCharPitch = 28;
  static constexpr uint16_t kWhite = 0x0FFF;

  CGlyphText();
  ~CGlyphText();
  CGlyphText(const CGlyphText&) = delete;
  CGlyphText& operator=(const CGlyphText&) = delete;

  // Sets up the 64 sprites, creates the texture on the device and the
  // cell picture, sets the glyph colour 0x0FFF and clears the custom
  // table. Always true (a texture failure is reported by the texture).
  bool Init(CGfxDevice* device);

  // Fewer than 64 characters: stores the text and its count, 0. Otherwise
  // the count becomes -1 (nothing is drawn), the old text stays, -1.
  int SetText(const std::string& text);
  // Rasterises the stored text into the texture, cell by cell. A
  // character whose first byte is below 0x14 ends the text.
  void Render();
  // Draws each character's sprite with the sprite alpha and colour at
  // (x + 28 i, y), 32x32, on the device. Always true.
  bool Draw(CGfxDevice* device);

  void SetPosition(int x, int y) {
    x_ = static_cast<float>(x);
    y_ = static_cast<float>(y);
  }
  // count x 28 (-28 after a refused text).
  int GetWidth() const { return count_ * kCharPitch; }
  int GetCount() const { return count_; }
  const std::string& GetText() const { return text_; }
  float GetX() const { return x_; }
  float GetY() const { return y_; }

  // The 12-bit glyph colour 0x0RGB of the next Render.
  void SetGlyphColor(uint16_t colour) { glyph_colour_ = colour; }
  // What Draw gives the sprites.
  void SetAlpha(int alpha) { sprite_alpha_ = alpha; }
  void SetColor(uint32_t rgb) { sprite_colour_ = rgb; }
  // The message window's 4-bit glyph table for the circled digits
  // 0x8740..0x874F (8192 bytes, not owned); null draws them from the font.
  void SetCustomGlyphTable(const uint8_t* table) { custom_table_ = table; }

  // Rasterises one character (1 or 2 bytes at chr) into a 32-texel-wide
  // 16-bit cell at (x, y), in the glyph colour; texels outside the 32x32
  // cell are not written. True when the glyph came from the custom table.
  bool RenderGlyph(uint16_t* cell, const char* chr, int x, int y);

  // Replaces the font (tests give a fake one).
  void SetGlyphSource(std::unique_ptr<IGlyphSource> source) { source_ = std::move(source); }
  IGlyphSource* GlyphSource();

  CDynamicTexture& GetTextureHolder() { return texture_; }
  const CSprite& GetSprite(int i) const { return sprites_[i]; }

 private:
  float x_ = 0;
  float y_ = 0;
  CSprite sprites_[kMaxChars];
  CDynamicTexture texture_;
  uint16_t glyph_colour_ = kWhite;
  CImage16 cell_;
  std::string text_;
  int count_ = 0;
  std::unique_ptr<IGlyphSource> source_;
  int column_ = 0;
  int row_ = 0;
  const uint8_t* custom_table_ = nullptr;
  int sprite_alpha_ = 255;
  uint32_t sprite_colour_ = 0xFFFFFF;
};
