// The game object's device objects that do not survive a device reset
// (the interface kit's fonts and line object) and the gallery textures
// released at clean-up.
#include "app/adv.h"

void CADV::CreateFonts(CGfxDevice* on) { kit_.CreateFonts(on); }

void CADV::ReleaseDeviceFonts() { kit_.ReleaseDeviceFonts(); }

void CADV::ReleaseGalleryTextures() {
  cg_gallery_.ReleaseTextures();
  memories_gallery_.ReleaseTextures();
  // The sound gallery's background too: like the others, its textures
  // should not outlive the device.
  sound_gallery_.ReleaseTextures();
}
