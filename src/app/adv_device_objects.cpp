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
  // Releases the CG gallery's ten and eight textures and the memories
  // gallery's seven and eight once those screens exist.
}
