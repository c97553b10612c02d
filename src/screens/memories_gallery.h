// The memories gallery (GameMode 9): one thumbnail per memory unlocked by
// the story, laid out in pages as "CONFIG\OMOIDEMODE.TXT" says, over
// "CONFIG\OMOIDEMODE.png"; an unlocked memory replays its script as a new
// story, whose end comes back here.
#pragma once

#include <cstdint>

#include "base/screen.h"
#include "resources/dynamic_texture.h"
#include "resources/sprite.h"
#include "screens/gallery_kit.h"
#include "screens/gallery_tiles.h"
#include "script/screen_effects.h"

class CGalleryRecord;
class CGfxDevice;
class CImage32;
class CPackFile;
class CStory;

class CMemoriesGallery final : public IScreen {
 public:
  static constexpr int kCells = 12;           // places on a page
  static constexpr int kPictures = 20;        // the placeholder and 19 thumbnails
  static constexpr int kThumbTextures = 7;
  static constexpr int kThumbCols = kGalleryThumbCols;
  static constexpr int kThumbRows = kGalleryThumbRows;
  static constexpr int kBgTextures = kGalleryBgTextures;
  static constexpr int kGridColumns = CScreenEffects::kGridColumns;
  static constexpr int kGridRows = CScreenEffects::kGridRows;

  // gallery: the shared drawing and input; record: the unlock flags and
  // the layout; work_picture: where the thumbnails are decoded;
  // system_pack, thumb_pack: where the placeholder and the thumbnails are
  // read from; story: the character places reset on entry; replay: where a
  // memory's script starts.
  CMemoriesGallery(CGalleryKit& gallery, CGalleryRecord& record, CImage32& work_picture, const CPackFile& system_pack,
                   const CPackFile& thumb_pack, CStory& story, IGalleryReplay& replay);

  // Entering (the title, the end of a memories script): page 0, selection
  // 1 (the hovered tab is kept), the placeholder and the thumbnails
  // "THUMB\OMOIDEMODE\%02d.png" read again (a missing one shows blank),
  // the character places reset, "CONFIG\OMOIDEMODE.png" cut anew; the
  // textures are made on device.
  void Init(CGfxDevice* device);
  void Proc(FrameContext& frame) override;
  void Flip(FrameContext& frame) override;
  // Releases the textures (at clean-up only).
  void ReleaseTextures();

  // The page, the cell last under the pointer (from 1), the hovered tab
  // and what the pointer is over.
  int32_t Page() const { return memories_page; }
  int32_t Selection() const { return memories_selection; }
  int32_t HoveredTab() const { return memories_hovered_tab; }
  int32_t HoverKind() const { return memories_hover_kind; }
  // The thumbnail textures and the background textures.
  const CDynamicTexture* ThumbTextures() const { return memories_thumb_textures; }
  const CDynamicTexture* BgTextures() const { return memories_bg_textures; }

 private:
  // Memory n (1-based) is shown and unlocked.
  bool MemoryUnlocked(int32_t n) const;
  // Pages of the memories layout (0 without any memory).
  int32_t MemoriesPageCount() const;

  CGalleryKit& gallery_;
  CGalleryRecord& record_;
  CImage32& work_picture_;
  const CPackFile& system_pack_;
  const CPackFile& thumb_pack_;
  CStory& story_;
  IGalleryReplay& replay_;

  int32_t memories_page = 0;
  int32_t memories_selection = 1;  // the cell last under the pointer, from 1
  int32_t memories_hovered_tab = 0;
  int32_t memories_hover_kind = 0;
  CDynamicTexture memories_thumb_textures[kThumbTextures];
  CSprite memories_thumb_sprites[kPictures][kThumbCols][kThumbRows];
  CDynamicTexture memories_bg_textures[kBgTextures];
  CSprite memories_bg_cells[kGridColumns][kGridRows];
  CSprite memories_shadow;
};
