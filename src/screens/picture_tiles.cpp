// Cutting pictures into 16x16 sprite tiles (see the header).
#include "screens/picture_tiles.h"

#include <algorithm>
#include <cstring>

CTileCutter::CTileCutter(CDynamicTexture* textures, int texture_count, AtlasReuse reuse)
    : textures_(textures), texture_count_(texture_count), reuse_(reuse) {}

bool CTileCutter::Begin() {
  counter_ = 0;
  pending_ = false;
  return atlas_.Create(kAtlasSide, kAtlasSide);
}

void CTileCutter::CopyTile(const CImage32& picture, int src_x, int src_y, int slot) {
  uint8_t* atlas = atlas_.GetPixels();
  if (atlas == nullptr) return;
  const int dst_x = (slot % (kAtlasSide / kTileSide)) * kTileSide;
  const int dst_y = (slot / (kAtlasSide / kTileSide)) * kTileSide;
  const uint8_t* source = picture.GetPixels();
  // The part of the 16x16 block that lies inside the picture is copied;
  // the rest of the slot becomes zero.
  const int copy_w = source == nullptr ? 0 : std::clamp(picture.GetWidth() - src_x, 0, kTileSide);
  const int copy_h = source == nullptr ? 0 : std::clamp(picture.GetHeight() - src_y, 0, kTileSide);
  for (int row = 0; row < kTileSide; ++row) {
    uint8_t* dst = atlas + (static_cast<size_t>(dst_y + row) * kAtlasSide + dst_x) * 4;
    int copied = 0;
    if (row < copy_h) {
      const uint8_t* src = source + (static_cast<size_t>(src_y + row) * picture.GetWidth() + src_x) * 4;
      std::memcpy(dst, src, static_cast<size_t>(copy_w) * 4);
      copied = copy_w;
    }
    std::memset(dst + static_cast<size_t>(copied) * 4, 0, static_cast<size_t>(kTileSide - copied) * 4);
  }
}

void CTileCutter::UploadTo(int texture_index) {
  if (texture_index < 0 || texture_index >= texture_count_ || atlas_.GetPixels() == nullptr) return;
  textures_[texture_index].Upload(atlas_);
}

void CTileCutter::Cut(const CImage32& picture, int cols, int rows, CSprite* sprites) {
  constexpr float kSlotUv = static_cast<float>(kTileSide) / kAtlasSide;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const int texture_index = counter_ / kTilesPerTexture;
      const int slot = counter_ % kTilesPerTexture;
      CSprite& sprite = sprites[col * rows + row];
      const float x = static_cast<float>(kTileSide * col);
      const float y = static_cast<float>(kTileSide * row);
      if (texture_index < texture_count_) {
        CopyTile(picture, kTileSide * col, kTileSide * row, slot);
        pending_ = true;
        if (slot == kTilesPerTexture - 1) {
          UploadTo(texture_index);
          pending_ = false;
          if (reuse_ == kClearAtlas) atlas_.Fill(0);
        }
        const float u = static_cast<float>(slot % (kAtlasSide / kTileSide)) * kSlotUv;
        const float v = static_cast<float>(slot / (kAtlasSide / kTileSide)) * kSlotUv;
        sprite.Init(x, y, kTileSide, kTileSide, u, v, u + kSlotUv, v + kSlotUv, &textures_[texture_index]);
      } else {
        // No texture is left for this tile: it shows nothing.
        sprite.Init(x, y, kTileSide, kTileSide, 0, 0, 0, 0, nullptr);
        sprite.SetAlpha(0);
      }
      ++counter_;
    }
  }
}

void CTileCutter::Finish() {
  // A texture whose last slot was just filled is already up to date (and a
  // cleared atlas must not overwrite it).
  if (!pending_ || counter_ == 0) return;
  UploadTo((counter_ - 1) / kTilesPerTexture);
  pending_ = false;
}
