// Cutting pictures into 16x16 sprite tiles packed 256 to a 256x256
// texture, as the title screen and the galleries draw their pictures.
//
// A cutter works through an array of textures with a running tile counter:
// tile t lives in texture t / 256, at slot t % 256, whose texels start at
// x = (slot % 16) * 16, y = (slot / 16) * 16. Tiles are copied into a
// 256x256 atlas picture, which goes to its texture whenever the texture's
// last slot has been filled and once more at Finish.
//
//   CTileCutter cutter(textures, 19, CTileCutter::kKeepAtlas);
//   cutter.Begin();
//   cutter.Cut(picture, 16, 3, &sprites[0][0]);   // sprites[16 cols][3 rows]
//   cutter.Finish();
//
// Sprites are given column-major: sprite (col, row) is sprites[col * rows +
// row], sized 16x16 at (16 * col, 16 * row) relative to the picture.
#pragma once

#include <cstdint>

#include "resources/dynamic_texture.h"
#include "resources/image.h"
#include "resources/sprite.h"

class CTileCutter {
 public:
  static constexpr int kTileSide = 16;
  static constexpr int kAtlasSide = 256;
  static constexpr int kTilesPerTexture = (kAtlasSide / kTileSide) * (kAtlasSide / kTileSide);

  // After a texture has been filled, the atlas is cleared to zero (the
  // galleries) or left as it is (the title, whose pictures cover every
  // tile they use).
  enum AtlasReuse { kKeepAtlas, kClearAtlas };

  CTileCutter(CDynamicTexture* textures, int texture_count, AtlasReuse reuse);

  // Counter 0 and a zero-filled atlas. False when the atlas cannot be made
  // (nothing is cut then).
  bool Begin();
  // Cuts the top-left (16 cols) x (16 rows) pixels of picture into tiles.
  // Where the picture does not reach (a height that is not a multiple of
  // 16, a picture smaller than asked, or no pixels at all) a tile holds
  // zero texels there; its sprite is 16x16 all the same. Tiles beyond the
  // last texture get sprites without a texture and with alpha 0, so they
  // show nothing. sprites: cols * rows.
  void Cut(const CImage32& picture, int cols, int rows, CSprite* sprites);
  // Uploads the atlas into the texture of the last tile cut, unless that
  // texture has had its last slot filled (and so its upload) already.
  void Finish();

  // The running index of the next free tile.
  int32_t Counter() const { return counter_; }
  void SetCounter(int32_t counter) { counter_ = counter; }

 private:
  void CopyTile(const CImage32& picture, int src_x, int src_y, int slot);
  void UploadTo(int texture_index);

  CDynamicTexture* textures_;
  int texture_count_;
  AtlasReuse reuse_;
  CImage32 atlas_;
  int32_t counter_ = 0;
  bool pending_ = false;  // tiles copied since the last upload
};
