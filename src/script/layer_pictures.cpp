// The layers' pictures: the set-up of both layers' textures and cells,
// their alphas, and loading a picture into a background channel or a
// character slot buffer: decode the PNG member straight into the cells
// (the mapping of layer_pictures.h) and upload the textures.
#include "script/layer_pictures.h"

#include <algorithm>

#include "base/game_mode.h"
#include "base/log.h"
#include "base/navigator.h"
#include "platform/gfx_device.h"
#include "platform/platform_clock.h"
#include "platform/sjis_literal.h"
#include "resources/image.h"
#include "resources/pack_file.h"
#include "script/layer_cells.h"
#include "script/story.h"

namespace {

constexpr float kCell = CLayerPictures::kLayerCell;

}  // namespace

// Only references are kept, so the navigator, the three archives and the work picture must outlive
// this object.
CLayerPictures::CLayerPictures(const INavigator& navigator, const CPackFile& system_pack, const CPackFile& bg_pack,
                               const CPackFile& chr_pack, CImage32& work_picture)
    : navigator_(navigator),
      system_pack_(system_pack),
      bg_pack_(bg_pack),
      chr_pack_(chr_pack),
      work_picture_(work_picture) {}

void CLayerPictures::Init(CGfxDevice* device, IClock& clock, CStory& story) {
  const uint32_t start = clock.NowMs();
  InitBG(device);
  story.Bg().ResetBGFade();
  const uint32_t bg_done = clock.NowMs();
  InitChr(device);
  for (int s = 0; s < kChrSlots; ++s) story.Chr().ResetChrSlot(s);
  const uint32_t chr_done = clock.NowMs();
  // The set-up fills the first three stamps with its start, the end of the background and the end
  // of the characters; stamp 3 keeps its former value.
  load_stamps[0] = start;
  load_stamps[1] = bg_done;
  load_stamps[2] = chr_done;
  // The unsigned difference stays right when the 32-bit clock wraps: a start of 0xFFFFFFF0 and an
  // end of 0x10 give 32 ms.
  LogMessage(0, "BG_INIT " + std::to_string(static_cast<int32_t>(bg_done - start)) + " ms");
  LogMessage(0, "CHR_INIT " + std::to_string(static_cast<int32_t>(chr_done - bg_done)) + " ms");
}

void CLayerPictures::InitBG(CGfxDevice* device) {
  // A texture the device cannot make has shown its message; the game goes
  // on without it.
  for (CDynamicTexture& texture : bg_textures) texture.Create(device, 256, 256, GfxFormat::A8R8G8B8);
  for (int k = 0; k < 2; ++k) {
    for (int r = 0; r < kGridRows; ++r) {
      for (int c = 0; c < kGridColumns; ++c) {
        // For example c = 10, r = 6 gives n = 310 and t = 54, so the cell shows tile column 6, row
        // 3 (u = 0.375, v = 0.1875) of the channel's texture 1, which is bg_textures[9] for
        // channel 1. The last cell, n = 1899, falls in texture 7, so eight textures are enough.
        const int n = kGridColumns * r + c;
        const int t = n % 256;
        const float u = static_cast<float>(t % 16) / 16.0f;
        const float v = static_cast<float>(t / 16) / 16.0f;
        CSprite& cell = bg_cells[k][c][r];
        cell.Init(kCell * c, kCell * r, kCell, kCell, u, v, u + 1.0f / 16.0f, v + 1.0f / 16.0f,
                  &bg_textures[kBgTexturesPerChannel * k + n / 256]);
        cell.SetAlpha(255);
      }
    }
  }
}

// The channel indexes bg_cells directly, so callers must pass an existing one.
void CLayerPictures::SetChannelAlpha(int channel, int alpha) {
  for (auto& column : bg_cells[channel]) {
    for (CSprite& cell : column) cell.SetAlpha(alpha);
  }
}

void CLayerPictures::SetBGAlpha(int alpha) {
  SetChannelAlpha(0, 255);
  SetChannelAlpha(1, alpha);
}

bool CLayerPictures::SubBGLoadFromPNG(const std::string& member, int channel, IClock& clock) {
  if (navigator_.Mode() == kModeStory && member == bg_cache[channel]) {
    const uint32_t now = clock.NowMs();
    // A cache hit sets all four stamps to one time, so every interval between them reads as 0.
    std::fill(std::begin(load_stamps), std::end(load_stamps), now);
    LogMessage(0, "@bg_load PNG load cache.");
    return true;
  }

  load_stamps[0] = clock.NowMs();
  // The match is case-sensitive and may fall anywhere in the name; one with "system" in small
  // letters is looked up in bg_pack_.
  const CPackFile& pack = member.find("SYSTEM") != std::string::npos ? system_pack_ : bg_pack_;
  CLayerCells cells(kGridColumns, kGridRows, kBgTexturesPerChannel, kBgWidth, kBgHeight);
  // Decoding goes into memory first, so a failure returns before the textures or the cached name
  // are touched; only stamp 0 has changed by then.
  if (cells.Load(member, pack) < 0) {
    LogWrite(2, SJIS("指定されたファイル ") + member + SJIS(" のロードに失敗"), "CADV::SubBGLoadFromPNG", 0);
    return false;
  }
  bg_cache[channel] = member;
  load_stamps[2] = clock.NowMs();

  // Only the part of a smaller picture that it has is cut; the rest of the
  // layer stays transparent.
  if (cells.PictureWidth() < kBgWidth || cells.PictureHeight() < kBgHeight) {
    LogMessage(1, member + " is " + std::to_string(cells.PictureWidth()) + "x" + std::to_string(cells.PictureHeight()) +
                      ", smaller than the 800x600 of a background; the rest stays transparent");
  }
  // Upload writes eight textures from the one pointed at: channel 1 starts at bg_textures[8].
  cells.Upload(&bg_textures[kBgTexturesPerChannel * channel]);

  load_stamps[3] = clock.NowMs();
  // Stamp 1 takes the end of the upload as well, so the time logged below covers decoding and
  // upload together.
  load_stamps[1] = load_stamps[3];
  LogMessage(0, "@bg_load load time. " + std::to_string(static_cast<int32_t>(load_stamps[1] - load_stamps[0])));
  return true;
}

void CLayerPictures::BlankBGChannel(int channel) {
  if (channel < 0 || channel >= kBgChannelCount) return;
  CImage32 blank;
  if (blank.Create(256, 256)) {
    for (int i = 0; i < kBgTexturesPerChannel; ++i) bg_textures[kBgTexturesPerChannel * channel + i].Upload(blank);
  }
  // The name is dropped even if the blank image could not be made, so a later load decodes the
  // picture again instead of hitting the cache.
  bg_cache[channel].clear();
}

void CLayerPictures::InitChr(CGfxDevice* device) {
  work_picture_.Create(256, 256);
  // The cells of the pictures' transparent ground are known as the
  // pictures are uploaded and are not drawn.
  for (CDynamicTexture& texture : chr_textures) {
    texture.Create(device, 256, 256, GfxFormat::A8R8G8B8);
    texture.TrackEmptyCells(kLayerCell);
  }
  for (int g = 0; g < kChrGrids; ++g) {
    for (int c = 0; c < kChrColumns; ++c) {
      for (int r = 0; r < kChrRows; ++r) {
        // For example c = 5, r = 10 gives n = 325 and t = 69: tile column 5, row 4 of the grid's
        // texture 1, which is chr_textures[16] for grid 3. The last cell, n = 1215, falls in
        // texture 4, the fifth.
        const int n = kChrColumns * r + c;
        const int t = n % 256;
        const float left = static_cast<float>(t % 16) / 16.0f;
        const float top = static_cast<float>(t / 16) / 16.0f;
        CDynamicTexture* texture = &chr_textures[kChrTexturesPerBuffer * g + n / 256];
        const float x = 16.0f * c, y = 16.0f * r;
        chr_cells[g][c][r].Init(x, y, 16, 16, left, top, left + 1.0f / 16, top + 1.0f / 16, texture);
        // The silhouette shares position, texels and texture with its picture cell, so one upload
        // changes both and only blend mode and alpha set them apart.
        CSprite& shadow = chr_shadow_cells[g][c][r];
        shadow.Init(x, y, 16, 16, left, top, left + 1.0f / 16, top + 1.0f / 16, texture);
        shadow.SetBlendMode(1);
      }
    }
  }
}

void CLayerPictures::SetChrAlpha(int slot, int buffer, int alpha) {
  if (!CChrLayer::IsSlotBuffer(slot, buffer)) return;
  const int g = 2 * slot + buffer;
  for (int c = 0; c < kChrColumns; ++c) {
    for (int r = 0; r < kChrRows; ++r) {
      chr_cells[g][c][r].SetAlpha(alpha);
      // Integer division rounds down: alpha 255 gives the silhouette 127.
      chr_shadow_cells[g][c][r].SetAlpha(alpha / 2);
    }
  }
}

// No caller's picture goes in here: the work picture is made anew and that one blank image is
// uploaded to all five textures of the grid, so whatever it held before is lost.
bool CLayerPictures::UploadChrImage(int slot, int buffer) {
  if (!CChrLayer::IsSlotBuffer(slot, buffer)) return false;
  const int g = 2 * slot + buffer;
  work_picture_.Create(256, 256);
  for (int i = 0; i < kChrTexturesPerBuffer; ++i) chr_textures[kChrTexturesPerBuffer * g + i].Upload(work_picture_);
  // The buffer holds no picture now: the next load of the picture it had
  // must load it again.
  chr_name_cache[g].clear();
  return true;
}

bool CLayerPictures::SubChrLoadFromPNG(int slot, int buffer, const std::string& member, IClock& clock) {
  if (slot < 0 || slot >= kChrSlots || buffer < 0 || buffer >= kChrBuffers) return false;
  const int g = 2 * slot + buffer;

  // The cache compares byte for byte: letter case matters here although
  // the archive's own lookup ignores it.
  if (member == chr_name_cache[g]) {
    const uint32_t now = clock.NowMs();
    load_stamps[0] = load_stamps[1] = load_stamps[2] = load_stamps[3] = now;
    LogWrite(0, "@chr_load PNG load cache.", "CADV::SubChrLoadFromPNG", 0);
    return true;
  }

  load_stamps[0] = clock.NowMs();
  // The cells take 5 x 256 x 256 x 4 = 1310720 bytes, released when this function returns.
  CLayerCells cells(kChrColumns, kChrRows, kChrTexturesPerBuffer, kChrPictureWidth, kChrPictureHeight);
  if (cells.Load(member, chr_pack_) < 0) {
    LogWrite(2, "PNG Load failed. -> " + member, "CADV::SubChrLoadFromPNG", 0);
    return false;
  }
  // The name is recorded only after a successful decode; set earlier, a failed load would make the
  // next try a false cache hit.
  chr_name_cache[g] = member;

  load_stamps[2] = clock.NowMs();
  cells.Upload(&chr_textures[kChrTexturesPerBuffer * g]);
  load_stamps[3] = clock.NowMs();
  load_stamps[1] = load_stamps[3];
  return true;
}

void CLayerPictures::ClearChrCaches() {
  for (std::string& name : chr_name_cache) name.clear();
}

// Only the names are forgotten; the textures keep their pictures until the next load or blanking.
void CLayerPictures::ClearCaches() {
  for (std::string& name : bg_cache) name.clear();
  ClearChrCaches();
}
