// The pictures of the background and character layers, made once by the
// layer set-up and kept for the whole run; the stories' layers (CBgLayer,
// CChrLayer) draw them and load into them.
//
// Background: two channels of 50 x 38 cells of 16 x 16 pixels (800 x 608;
// the picture fills the top 600) over eight 256x256 textures each. Cell
// (c, r) is number n = 50r + c; it lies in texture n / 256 of its channel
// at tile t = n mod 256, whose texels start at ((t mod 16) x 16,
// (t / 16) x 16).
//
// Characters: per slot buffer (grid 2 x slot + buffer) a 512x600 picture
// cut into 32 x 38 cells on five textures in the same mapping (n = 32r +
// c), each cell with a silhouette twin (blend mode 1).
//
// Each channel and grid remembers the member its textures hold (the load
// cache), so that a second load of the same picture does nothing. The
// loaders stamp their times on the clock handed in (load stamps: read
// start, read end, upload start, upload end).
#pragma once

#include <cstdint>
#include <string>

#include "resources/dynamic_texture.h"
#include "resources/sprite.h"
#include "script/chr_layer.h"
#include "script/scene_record.h"
#include "script/screen_effects.h"

class CGfxDevice;
class CImage32;
class CPackFile;
class CStory;
class IClock;
class INavigator;

class CLayerPictures {
 public:
  static constexpr int kLayerCell = 16;  // cell side in pixels
  static constexpr int kGridColumns = CScreenEffects::kGridColumns;
  static constexpr int kGridRows = CScreenEffects::kGridRows;
  static constexpr int kBgTexturesPerChannel = 8;
  static constexpr int kBgWidth = 800;
  static constexpr int kBgHeight = 600;
  static constexpr int kChrSlots = CChrLayer::kChrSlots;
  static constexpr int kChrBuffers = CChrLayer::kChrBuffers;
  static constexpr int kChrGrids = CChrLayer::kChrGrids;
  static constexpr int kChrColumns = CChrLayer::kChrColumns;
  static constexpr int kChrRows = CChrLayer::kChrRows;
  static constexpr int kChrTexturesPerBuffer = CChrLayer::kChrTexturesPerBuffer;
  static constexpr int kChrPictureWidth = CChrLayer::kChrPictureWidth;
  static constexpr int kChrPictureHeight = CChrLayer::kChrPictureHeight;

  // navigator: the game mode (the background's load cache holds in the
  // story only); the archives the pictures come from (a background whose
  // name contains "SYSTEM" from system_pack); the work picture the
  // character set-up and the emptying of a slot buffer write into.
  CLayerPictures(const INavigator& navigator, const CPackFile& system_pack, const CPackFile& bg_pack,
                 const CPackFile& chr_pack, CImage32& work_picture);
  CLayerPictures(const CLayerPictures&) = delete;
  CLayerPictures& operator=(const CLayerPictures&) = delete;

  // The layers' resources on the device, both logged with their times on
  // the clock: the background's (and the story's cross-fade reset), then
  // the character layer's (and the story's three slots reset).
  void Init(CGfxDevice* device, IClock& clock, CStory& story);

  // -- background

  // Creates the background textures and cells (every cell at alpha 255).
  void InitBG(CGfxDevice* device);
  // Every cell of channel 0 to alpha 255, every cell of channel 1 to alpha
  // (clamped to 0..255).
  void SetBGAlpha(int alpha);
  // Every cell of the channel to alpha.
  void SetChannelAlpha(int channel, int alpha);
  // Decodes the PNG member into the channel's textures: from system.pkd
  // when the name contains "SYSTEM", else from bg.pkd. In the story a
  // member the channel already holds is not loaded again. False (channel
  // and cache unchanged) when the member cannot be decoded.
  bool SubBGLoadFromPNG(const std::string& member, int channel, IClock& clock);
  // Every texel of the channel's eight textures becomes 0 and its load
  // cache is emptied: the channel shows nothing.
  void BlankBGChannel(int channel);
  // The cell (c, r) of a channel.
  CSprite& BgCell(int channel, int column, int row) { return bg_cells[channel][column][row]; }
  const CSprite& BgCell(int channel, int column, int row) const { return bg_cells[channel][column][row]; }
  // The member the channel's textures hold ("" for none).
  const std::string& BgCache(int channel) const { return bg_cache[channel]; }

  // -- characters

  // Creates the textures and the cell grids.
  void InitChr(CGfxDevice* device);
  // alpha on every picture cell, alpha / 2 on every silhouette cell.
  void SetChrAlpha(int slot, int buffer, int alpha);
  // Every texel of the slot buffer's five textures becomes 0 and its load
  // cache is emptied. False (nothing done) for a slot buffer that does
  // not exist.
  bool UploadChrImage(int slot, int buffer);
  // Puts the picture of the chr.pkd member into the slot buffer. True when
  // the buffer holds it afterwards (loaded now, or already there by the
  // byte-exact name cache); false when it cannot be decoded, leaving the
  // buffer and its cache entry as they were. Only the top-left 512x600
  // pixels are used; cells beyond a smaller picture stay transparent.
  bool SubChrLoadFromPNG(int slot, int buffer, const std::string& member, IClock& clock);
  // The cell (c, r) of a slot buffer's grid and its silhouette twin.
  CSprite& ChrCell(int grid, int column, int row) { return chr_cells[grid][column][row]; }
  const CSprite& ChrCell(int grid, int column, int row) const { return chr_cells[grid][column][row]; }
  CSprite& ChrShadowCell(int grid, int column, int row) { return chr_shadow_cells[grid][column][row]; }
  const CSprite& ChrShadowCell(int grid, int column, int row) const { return chr_shadow_cells[grid][column][row]; }
  // The member whose picture the grid holds ("" for none).
  const std::string& ChrNameCache(int grid) const { return chr_name_cache[grid]; }
  // The character name caches emptied (a new story's pictures really load).
  void ClearChrCaches();

  // Both background and all six character caches emptied, so that the next
  // load of each really loads.
  void ClearCaches();

  // The load stamps of the last load (or of the set-up): index 0 read
  // start, 1 read end, 2 upload start, 3 upload end.
  uint32_t LoadStamp(int index) const { return load_stamps[index]; }

 private:
  const INavigator& navigator_;
  const CPackFile& system_pack_;
  const CPackFile& bg_pack_;
  const CPackFile& chr_pack_;
  CImage32& work_picture_;

  uint32_t load_stamps[4] = {};

  CDynamicTexture bg_textures[kBgChannelCount * kBgTexturesPerChannel];  // channel k: 8k .. 8k + 7
  CSprite bg_cells[kBgChannelCount][kGridColumns][kGridRows];            // [channel][column][row]
  std::string bg_cache[kBgChannelCount];                                 // member each channel's textures hold

  CDynamicTexture chr_textures[kChrGrids * kChrTexturesPerBuffer];  // grid g: 5g .. 5g + 4
  CSprite chr_cells[kChrGrids][kChrColumns][kChrRows];
  CSprite chr_shadow_cells[kChrGrids][kChrColumns][kChrRows];
  std::string chr_name_cache[kChrGrids];  // member whose picture each grid holds
};
