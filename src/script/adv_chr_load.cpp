// Character pictures: a chr.pkd member decoded and cut into the 16x16
// cells of one slot buffer's five textures.
#include <algorithm>

#include "app/adv.h"
#include "app/log.h"
#include "platform/platform_clock.h"
#include "resources/pack_file.h"

bool CADV::SubChrLoadFromPNG(int slot, int buffer, const std::string& member) {
  if (slot < 0 || slot >= kChrSlots || buffer < 0 || buffer >= kChrBuffers) return false;
  const int g = 2 * slot + buffer;

  // The cache compares byte for byte: letter case matters here although
  // the archive's own lookup ignores it.
  if (member == chr_name_cache[g]) {
    const uint32_t now = GetClock()->NowMs();
    load_stamps[0] = load_stamps[1] = load_stamps[2] = load_stamps[3] = now;
    LogWrite(0, "@chr_load PNG load cache.", "CADV::SubChrLoadFromPNG", 0);
    return true;
  }

  load_stamps[0] = GetClock()->NowMs();
  CImage32 picture;
  if (picture.LoadPngFromPack(member, gChrPack) < 0) {
    LogWrite(2, "PNG Load failed. -> " + member, "CADV::SubChrLoadFromPNG", 0);
    return false;
  }
  chr_name_cache[g] = member;

  load_stamps[2] = GetClock()->NowMs();
  // Each texture's cells are assembled in the 256x256 work picture (all 0
  // to begin with) and uploaded once it is full. Only the part of a cell
  // that lies inside the picture is copied; the rest stays transparent.
  CImage32& tile = work_picture;
  tile.Create(256, 256);
  const int width = std::min(picture.GetWidth(), static_cast<int>(kChrPictureWidth));
  const int height = std::min(picture.GetHeight(), static_cast<int>(kChrPictureHeight));
  CDynamicTexture* textures = &chr_textures[kChrTexturesPerBuffer * g];
  for (int r = 0; r < kChrRows; ++r) {
    for (int c = 0; c < kChrColumns; ++c) {
      const int n = kChrColumns * r + c;
      const int t = n % 256;
      const int w = std::min(16, width - 16 * c);
      const int h = std::min(16, height - 16 * r);
      if (w > 0 && h > 0) tile.Blit(picture, (t % 16) * 16, (t / 16) * 16, w, h, 16 * c, 16 * r);
      if (t == 255) {
        textures[n / 256].Upload(tile);
        tile.Fill(0);
      }
    }
  }
  // Cells 1024 to 1215 fill the first 12 tile rows of the last texture.
  textures[kChrTexturesPerBuffer - 1].Upload(tile);
  load_stamps[3] = GetClock()->NowMs();
  load_stamps[1] = load_stamps[3];
  return true;
}
