// The interface fonts: the menus, the dialogs, the save/load screen and the
// galleries write their texts with them. A font draws from a glyph atlas
// (glyph_atlas.h): each character is rasterised once, on its first use,
// into 256x256 A8R8G8B8 pages that are uploaded into device textures, and
// a text is drawn as one sprite per glyph.
//
// Drawing state: a text draws with normal alpha blending and without the
// depth test (text lies over whatever was drawn, at any z), and puts the
// blend and depth states back as it found them. Its glyph sprites bind
// their pages as sprites do; the last page drawn stays bound. The texture
// stage keeps the frame's MODULATE, so the glyphs take the text colour
// and its alpha times their coverage.
//
// A font belongs to the device: it is released before a device reset or a
// window-mode switch and made again after it (CInterfaceKit::CreateFonts). Drawing
// with a font that is not created does nothing.
//
// Main thread only, inside the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx_device.h"
#include "platform/glyph_source.h"
#include "resources/dynamic_texture.h"
#include "resources/glyph_atlas.h"
#include "resources/sprite.h"
#include "resources/text_layout.h"

class CInterfaceFont {
 public:
  CInterfaceFont();
  ~CInterfaceFont();
  CInterfaceFont(const CInterfaceFont&) = delete;
  CInterfaceFont& operator=(const CInterfaceFont&) = delete;

  // Makes the font of the face (Shift-JIS) at the height (a cell height,
  // as a GDI height), weight 700 when bold else 400, italic or not, for the
  // device. A font made before is released first. False without a device,
  // and when the face cannot be found: the reason is logged, once for the
  // holder's life, and the holder stays empty.
  bool Create(CGfxDevice* device, int height, uint8_t italic, uint8_t bold, const std::string& face);
  // The same with a given glyph source (tests use a fake one).
  bool CreateWithSource(CGfxDevice* device, std::unique_ptr<IGlyphSource> source);

  // Draws a NUL-terminated Shift-JIS text in the rectangle with the DT_
  // format flags (text_layout.h) in the colour 0xAARRGGBB. Returns the
  // height of the text (lines x line height), 0 when nothing was laid
  // out or there is no font. With DT_CALCRECT nothing is drawn and rect
  // receives the box the text takes.
  int DrawText(const char* text, TextRect* rect, uint32_t colour, uint32_t format);
  int DrawText(const char* text, const TextRect& rect, uint32_t colour, uint32_t format);

  // Drops the glyphs, their textures and the font. Releasing an empty
  // holder does nothing.
  void Release();

  bool IsCreated() const { return atlas_ != nullptr; }
  // The line height and ascent in pixels (0 without a font).
  GlyphFontMetrics Metrics() const;
  // Device textures made for the atlas pages (for tests).
  int TextureCount() const { return static_cast<int>(pages_.size()); }

 private:
  // Makes textures for new pages and uploads what changed. False when a
  // texture cannot be made; the font then stops drawing until made again.
  bool UploadPages();

  CGfxDevice* device_ = nullptr;
  std::unique_ptr<IGlyphSource> source_;
  std::unique_ptr<CGlyphAtlas> atlas_;
  std::vector<std::unique_ptr<CDynamicTexture>> pages_;
  CSprite sprite_;
  bool texture_failed_ = false;
  bool error_logged_ = false;
};
