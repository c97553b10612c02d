// The interface kit's set-up: the system textures, the title textures, the
// shared interface texture and the sprites cut from them, and the device
// objects (the interface fonts and the line object) that do not survive a
// device reset.
#include "resources/interface_kit.h"

#include <cstdio>
#include <string>

#include "base/log.h"
#include "resources/glyph_text.h"
#include "resources/pack_file.h"

CInterfaceKit::CInterfaceKit(const CPackFile& system, CImage32& scratch) : system_(system), scratch_(scratch) {}

void CutSprite(CSprite* sprite, float w, float h, CDynamicTexture* texture, float tx, float ty, float tw, float th) {
  sprite->Init(0, 0, w, h, tx / 256.0f, ty / 256.0f, (tx + tw) / 256.0f, (ty + th) / 256.0f, texture);
}

void CInterfaceKit::SetupQuads() {
  fade_quad_.InitUntextured(0, 0, 8, 8);
  fade_quad_.SetColor(0x000000);
  white_quad_.InitUntextured(0, 0, 8, 8);
  white_quad_.SetColor(0xFFFFFF);
  gallery_quad_.InitUntextured(0, 0, 8, 8);
  gallery_quad_.SetColor(0xFFFFFF);
}

void CInterfaceKit::LoadSystemTexture(CGfxDevice* device, int n) {
  CDynamicTexture& texture = systex_[n - 1];
  // A texture the device cannot make has shown its message; the game goes on.
  if (!texture.Create(device, 256, 256, GfxFormat::A8R8G8B8)) return;
  char file_name[64];
  std::snprintf(file_name, sizeof file_name, "SYSTEM\\systex%d.png", n);
  // Only a whole 256x256 picture is uploaded; otherwise the texture stays
  // clear and the buttons cut from it draw nothing.
  if (scratch_.LoadPngFromPack(file_name, system_) != 0) {
    LogMessage(0, std::string(file_name) + ": the picture cannot be loaded; its texture stays empty");
    return;
  }
  if (scratch_.GetWidth() != 256 || scratch_.GetHeight() != 256) {
    LogMessage(0, std::string(file_name) + ": the picture is " + std::to_string(scratch_.GetWidth()) + "x" +
                      std::to_string(scratch_.GetHeight()) + ", not 256x256; its texture stays empty");
    return;
  }
  texture.Upload(scratch_);
}

void CInterfaceKit::CreateTitleTextures(CGfxDevice* device, int count) {
  for (int i = 0; i < count; ++i) title_textures_[i].Create(device, 256, 256, GfxFormat::A8R8G8B8);
}

void CInterfaceKit::LoadInterfaceTexture(CGfxDevice* device) {
  // A texture the device cannot make has shown its message; the sprites
  // cut from it then draw nothing.
  interface_texture_.Create(device, 256, 256, GfxFormat::A8R8G8B8);
  if (scratch_.LoadPngFromPack("SYSTEM\\dialog_base1.png", system_) == 0) {
    interface_texture_.Upload(scratch_);
  } else {
    LogMessage(0, "SYSTEM\\dialog_base1.png: the picture cannot be loaded; the interface texture stays empty");
  }

  SetupWindowFrameTiles(&interface_texture_);
  CutSprite(&back_button_[0], 64, 64, &interface_texture_, 192, 64, 64, 64);
  CutSprite(&back_button_[1], 64, 64, &interface_texture_, 192, 128, 64, 64);
  for (int k = 0; k < 6; ++k) CutSprite(&option_tab_pieces_[k], 32, 96, &interface_texture_, 96, 32.0f * k, 32, 32);
  CutSprite(&movie_gallery_piece_, 32, 32, &interface_texture_, 224, 224, 32, 32);
}

void CInterfaceKit::CutSharedSprites() {
  CutSprite(&rollback_buttons_small_[0], 64, 16, &systex_[0], 64, 0, 64, 16);
  CutSprite(&rollback_buttons_small_[1], 64, 16, &systex_[0], 64, 16, 64, 16);
  CutSprite(&rollback_buttons_wide_[0], 128, 16, &systex_[0], 128, 0, 128, 16);
  CutSprite(&rollback_buttons_wide_[1], 128, 16, &systex_[0], 128, 16, 128, 16);
  CutSprite(&wide_buttons_first_[0], 128, 32, &systex_[2], 0, 0, 128, 32);
  CutSprite(&wide_buttons_first_[1], 128, 32, &systex_[2], 128, 0, 128, 32);
  CutSprite(&wide_buttons_second_[0], 128, 32, &systex_[2], 0, 32, 128, 32);
  CutSprite(&wide_buttons_second_[1], 128, 32, &systex_[2], 128, 32, 128, 32);
  CutSprite(&panel_pieces_[0], 64, 16, &systex_[0], 32, 160, 64, 16);
  CutSprite(&panel_pieces_[1], 64, 16, &systex_[0], 32, 176, 64, 16);
  CutSprite(&panel_pieces_[2], 64, 16, &systex_[0], 96, 160, 64, 16);
  CutSprite(&panel_pieces_[3], 64, 16, &systex_[0], 96, 176, 64, 16);
}

void CInterfaceKit::CreateFonts(CGfxDevice* device) {
  // Called right after the device is made (before Init keeps it) and after
  // every reset, with the device the frame code draws with.
  for (int i = 0; i < kInterfaceFontCount; ++i) {
    const InterfaceFontDesc& desc = kInterfaceFonts[i];
    fonts_[i].Create(device, desc.height, desc.italic, desc.bold, desc.face);
  }
  line_.Create(kInterfaceLineWidth, kInterfaceLinePatternScale, device);
}

void CInterfaceKit::ReleaseDeviceFonts() {
  for (CInterfaceFont& font : fonts_) font.Release();
  line_.Release();
}
