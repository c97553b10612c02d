/*
 * Lays out a text against a glyph atlas, brings the device textures level with the atlas pages,
 * then draws one sprite per glyph. The atlas fills during layout, so each draw runs in that order:
 * layout, upload, sprites. The device, glyph source, atlas and textures are set up together and
 * dropped together, and a non-null atlas marks the font as usable.
 */
#include "resources/interface_font.h"

#include "base/log.h"
#include "resources/draw_state.h"
#include "resources/font_table.h"

CInterfaceFont::CInterfaceFont() = default;

CInterfaceFont::~CInterfaceFont() { Release(); }

bool CInterfaceFont::Create(CGfxDevice* device, int height, uint8_t italic, uint8_t bold, const std::string& face) {
  Release();
  if (device == nullptr) return false;
  std::unique_ptr<IGlyphSource> source =
      CreateGlyphSource(InterfaceGlyphFont(height, italic != 0, bold != 0, face.c_str()));
  return CreateWithSource(device, std::move(source));
}

bool CInterfaceFont::CreateWithSource(CGfxDevice* device, std::unique_ptr<IGlyphSource> source) {
  Release();
  if (device == nullptr || !source) return false;
  if (!source->IsOk()) {
    // Release leaves this flag alone, so repeated attempts with a bad face log only once.
    if (!error_logged_) {
      LogWrite(2, source->Error(), "CD3DFont::Create", 0);
      error_logged_ = true;
    }
    return false;
  }
  device_ = device;
  source_ = std::move(source);
  // The atlas is given a bare pointer to the source, so source_ has to outlive it; Release resets
  // the atlas first.
  atlas_ = std::make_unique<CGlyphAtlas>(source_.get());
  texture_failed_ = false;
  return true;
}

void CInterfaceFont::Release() {
  // The textures first.
  pages_.clear();
  atlas_.reset();
  source_.reset();
  device_ = nullptr;
  texture_failed_ = false;
}

GlyphFontMetrics CInterfaceFont::Metrics() const { return atlas_ ? atlas_->Metrics() : GlyphFontMetrics{}; }

bool CInterfaceFont::UploadPages() {
  // After one failure every later draw stops here until Release or a new Create clears the flag.
  if (texture_failed_) return false;
  // With 256x256 pages of 4 bytes a texel a row is 1024 bytes, so a dirty rectangle at y = 40 is
  // read from byte 40960.
  constexpr int kRowBytes = CGlyphAtlas::kPageSize * CGlyphAtlas::kBytesPerTexel;
  for (int p = 0; p < atlas_->PageCount(); ++p) {
    AtlasRect dirty = atlas_->TakeDirtyRect(p);
    if (p >= static_cast<int>(pages_.size())) {
      auto texture = std::make_unique<CDynamicTexture>();
      if (!texture->Create(device_, CGlyphAtlas::kPageSize, CGlyphAtlas::kPageSize, GfxFormat::A8R8G8B8)) {
        texture_failed_ = true;
        return false;
      }
      pages_.push_back(std::move(texture));
      // A new texture gets the whole page, whatever was written before.
      dirty = {0, 0, CGlyphAtlas::kPageSize, CGlyphAtlas::kPageSize};
    }
    if (dirty.Empty()) continue;
    // Whole rows: the page's rows are packed, the texture takes packed rows.
    pages_[p]->UploadRect(atlas_->PageTexels(p) + static_cast<size_t>(dirty.y) * kRowBytes, 0, dirty.y,
                          CGlyphAtlas::kPageSize, dirty.h);
  }
  return true;
}

int CInterfaceFont::DrawText(const char* text, TextRect* rect, uint32_t colour, uint32_t format) {
  if (!atlas_ || text == nullptr || rect == nullptr) return 0;
  // Layout can add glyphs and pages to the atlas, so it must come before UploadPages; g.page below
  // then always has a texture.
  const TextLayout layout = LayoutText(*atlas_, text, *rect, format);
  if (format & DT_CALCRECT) {
    *rect = layout.bounds;
    return layout.height;
  }
  if (layout.glyphs.empty()) return layout.height;
  if (!UploadPages()) return 0;

  CSavedDrawState saved(device_);
  device_->SetRenderState(GfxState::ZEnable, 0);
  for (const LaidGlyph& g : layout.glyphs) {
    const TexelUv uv = TexelRectUv(g.texels, CGlyphAtlas::kPageSize);
    const float x = static_cast<float>(g.screen.x), y = static_cast<float>(g.screen.y);
    const float w = static_cast<float>(g.screen.w), h = static_cast<float>(g.screen.h);
    sprite_.Init(x, y, w, h, uv.left, uv.top, uv.right, uv.bottom, pages_[g.page].get());
    // The colour is split for the sprite: 0x80FF0000 gives colour 0xFF0000 and alpha 128.
    sprite_.SetColor(colour & 0xFFFFFFu);
    sprite_.SetAlpha(static_cast<int>(colour >> 24));
    sprite_.Draw(device_, x, y, w, h);
  }
  return layout.height;
}

int CInterfaceFont::DrawText(const char* text, const TextRect& rect, uint32_t colour, uint32_t format) {
  // Works on a copy, so with DT_CALCRECT the caller gets only the height and the measured box is
  // dropped.
  TextRect r = rect;
  return DrawText(text, &r, colour, format);
}
