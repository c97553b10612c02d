// Loading a background picture into a channel of the background layer:
// decode the PNG member straight into the channel's cells (its top-left
// 800 x 600 pixels, the mapping of adv_bg_layer.cpp) and upload the eight
// textures.
#include <algorithm>

#include "app/adv.h"
#include "base/log.h"
#include "platform/platform_clock.h"
#include "platform/sjis_literal.h"
#include "resources/pack_file.h"
#include "script/layer_cells.h"

bool CADV::SubBGLoadFromPNG(const std::string& member, int channel) {
  IClock* clock = GetClock();
  if (Mode() == kModeStory && member == bg_cache[channel]) {
    const uint32_t now = clock->NowMs();
    std::fill(std::begin(load_stamps), std::end(load_stamps), now);
    LogMessage(0, "@bg_load PNG load cache.");
    return true;
  }

  load_stamps[0] = clock->NowMs();
  const CPackFile& pack = member.find("SYSTEM") != std::string::npos ? gSystemPack : gBgPack;
  CLayerCells cells(kGridColumns, kGridRows, kBgTexturesPerChannel, kBgWidth, kBgHeight);
  if (cells.Load(member, pack) < 0) {
    LogWrite(2, SJIS("指定されたファイル ") + member + SJIS(" のロードに失敗"), "CADV::SubBGLoadFromPNG", 0);
    return false;
  }
  bg_cache[channel] = member;
  load_stamps[2] = clock->NowMs();

  // Only the part of a smaller picture that it has is cut; the rest of the
  // layer stays transparent.
  if (cells.PictureWidth() < kBgWidth || cells.PictureHeight() < kBgHeight) {
    LogMessage(1, member + " is " + std::to_string(cells.PictureWidth()) + "x" + std::to_string(cells.PictureHeight()) +
                      ", smaller than the 800x600 of a background; the rest stays transparent");
  }
  cells.Upload(&bg_textures[kBgTexturesPerChannel * channel]);

  load_stamps[3] = clock->NowMs();
  load_stamps[1] = load_stamps[3];
  LogMessage(0, "@bg_load load time. " + std::to_string(static_cast<int32_t>(load_stamps[1] - load_stamps[0])));
  return true;
}

void CADV::BlankBGChannel(int channel) {
  if (channel < 0 || channel >= kBgChannelCount) return;
  CImage32 blank;
  if (blank.Create(256, 256)) {
    for (int i = 0; i < kBgTexturesPerChannel; ++i) bg_textures[kBgTexturesPerChannel * channel + i].Upload(blank);
  }
  bg_cache[channel].clear();
}
