// The game object's device objects that do not survive a device reset
// (the interface fonts and the line object) and the gallery textures
// released at clean-up.
#include "app/adv.h"

void CADV::CreateFonts() {
  // The seven interface fonts and the line object are created here once
  // they exist; nothing draws text or lines yet.
}

void CADV::ReleaseDeviceFonts() {
  // Releases the seven font holders, then the line object, once they exist.
}

void CADV::ReleaseGalleryTextures() {
  // Releases the CG gallery's ten and eight textures and the memories
  // gallery's seven and eight once those screens exist.
}
