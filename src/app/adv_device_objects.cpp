// The game object's device objects that do not survive a device reset
// (the interface fonts and the line object) and the gallery textures
// released at clean-up.
#include "app/adv.h"

void CADV::CreateFonts() {
  // Called right after the device is made (before Init keeps it) and after
  // every reset: the device is the one the frame code draws with.
  CGfxDevice* target = gDrawDevice != nullptr ? gDrawDevice : device;
  for (int i = 0; i < kInterfaceFontCount; ++i) {
    const InterfaceFontDesc& desc = kInterfaceFonts[i];
    fonts[i].Create(target, desc.height, desc.italic, desc.bold, desc.face);
  }
  line.Create(kInterfaceLineWidth, kInterfaceLinePatternScale, target);
}

void CADV::ReleaseDeviceFonts() {
  for (CD3DFont& font : fonts) font.Release();
  line.Release();
}

void CADV::ReleaseGalleryTextures() {
  for (CDynamicTexture& texture : cg_thumb_textures) texture.Release();
  for (CDynamicTexture& texture : cg_bg_textures) texture.Release();
  for (CDynamicTexture& texture : memories_thumb_textures) texture.Release();
  for (CDynamicTexture& texture : memories_bg_textures) texture.Release();
  // The sound gallery's background too: like the others, its textures
  // should not outlive the device.
  for (CDynamicTexture& texture : sound_bg_textures) texture.Release();
}
