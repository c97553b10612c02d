// Character pictures: a chr.pkd member decoded and cut into the 16x16
// cells of one slot buffer's five textures.
#include <algorithm>

#include "app/adv.h"
#include "base/log.h"
#include "platform/platform_clock.h"
#include "resources/pack_file.h"
#include "script/layer_cells.h"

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
  CLayerCells cells(kChrColumns, kChrRows, kChrTexturesPerBuffer, kChrPictureWidth, kChrPictureHeight);
  if (cells.Load(member, gChrPack) < 0) {
    LogWrite(2, "PNG Load failed. -> " + member, "CADV::SubChrLoadFromPNG", 0);
    return false;
  }
  chr_name_cache[g] = member;

  load_stamps[2] = GetClock()->NowMs();
  cells.Upload(&chr_textures[kChrTexturesPerBuffer * g]);
  load_stamps[3] = GetClock()->NowMs();
  load_stamps[1] = load_stamps[3];
  return true;
}
