// The CG gallery (GameMode 8): the thumbnails of the CG list in pages of
// ten over "CONFIG\CGMODE.png"; an unlocked thumbnail replays its script
// in the story, whose end comes back here.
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
class CInterfaceKit;
class CPackFile;
class CStory;

class CCgGallery final : public IScreen {
 public:
  static constexpr int kCells = 10;           // thumbnails on a page
  static constexpr int kPictures = 31;        // the placeholder and 30 thumbnails
  static constexpr int kThumbTextures = 10;
  static constexpr int kThumbCols = kGalleryThumbCols;
  static constexpr int kThumbRows = kGalleryThumbRows;
  static constexpr int kBgTextures = kGalleryBgTextures;
  static constexpr int kGridColumns = CScreenEffects::kGridColumns;
  static constexpr int kGridRows = CScreenEffects::kGridRows;

  // gallery: the shared drawing and input; kit: the label font; record:
  // the unlock flags and the CG list; work_picture: where the thumbnails
  // are decoded; system_pack, thumb_pack: where the placeholder and the
  // thumbnails are read from; story: the character places reset on entry;
  // replay: where a thumbnail's script starts.
  CCgGallery(CGalleryKit& gallery, CInterfaceKit& kit, CGalleryRecord& record, CImage32& work_picture,
             const CPackFile& system_pack, const CPackFile& thumb_pack, CStory& story, IGalleryReplay& replay);

  // Entering (the title, the end of a CG script, #cg_quit): page 0, nothing
  // chosen, the thumbnails read again (Init), the character places
  // reset, the unlocked counts recounted, the background picture
  // "CONFIG\CGMODE.png" cut anew; the textures are made on device.
  void Enter(CGfxDevice* device);
  void Proc(FrameContext& frame) override;
  void Flip(FrameContext& frame) override;
  // Releases the textures (at clean-up only).
  void ReleaseTextures();

  // The page, the cell last under the pointer (1..10; 0 none), the hovered
  // tab and what the pointer is over.
  int32_t Page() const { return cg_page; }
  int32_t Selection() const { return cg_selection; }
  int32_t HoveredTab() const { return cg_hovered_tab; }
  int32_t HoverKind() const { return cg_hover_kind; }
  // The thumbnail textures, the background textures, and tile (column,
  // row) of picture p (0 the placeholder).
  const CDynamicTexture* ThumbTextures() const { return cg_thumb_textures; }
  const CDynamicTexture* BgTextures() const { return cg_bg_textures; }
  const CSprite& ThumbTile(int picture, int column, int row) const { return cg_thumb_sprites[picture][column][row]; }

 private:
  // The thumbnail textures (made once) and the 31 pictures: the placeholder
  // "CONFIG\no_release.png" and "THUMB\CGMODE\%02d.png"; a picture that
  // cannot be read takes no tiles and shows nothing.
  void Init(CGfxDevice* device);
  // Thumbnail g (0-based) of the CG list is unlocked: the CG flag of its
  // first name is set.
  bool CgThumbnailUnlocked(int32_t thumbnail) const;
  // The thumbnail chosen on the current page replays its script.
  void StartCgScript();

  CGalleryKit& gallery_;
  CInterfaceKit& kit_;
  CGalleryRecord& record_;
  CImage32& work_picture_;
  const CPackFile& system_pack_;
  const CPackFile& thumb_pack_;
  CStory& story_;
  IGalleryReplay& replay_;

  int32_t cg_page = 0;
  int32_t cg_selection = 0;     // 1..10: the cell last under the pointer; 0 none
  int32_t cg_hovered_tab = 0;
  int32_t cg_hover_kind = 0;
  CDynamicTexture cg_thumb_textures[kThumbTextures];
  CSprite cg_thumb_sprites[kPictures][kThumbCols][kThumbRows];  // [picture][column][row]
  CDynamicTexture cg_bg_textures[kBgTextures];
  CSprite cg_bg_cells[kGridColumns][kGridRows];
  CSprite cg_shadow;
};
