// The gallery textures released at clean-up.
#include "app/adv.h"

void CADV::ReleaseGalleryTextures() {
  cg_gallery_.ReleaseTextures();
  memories_gallery_.ReleaseTextures();
  // The sound gallery's background too: like the others, its textures
  // should not outlive the device.
  sound_gallery_.ReleaseTextures();
}
