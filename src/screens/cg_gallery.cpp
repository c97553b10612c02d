// The CG gallery (GameMode 8): the thumbnails of the CG list in pages of
// ten over "CONFIG\CGMODE.png". A thumbnail is unlocked by the CG flag of
// its first picture; a locked one shows the placeholder. Each thumbnail
// carries the count of its unlocked pictures, and an unlocked one replays
// "SCP\CG\%02d.scp" in the story, whose end comes back here.
#include <cstdio>
#include <string>

#include "screens/cg_gallery.h"

#include "base/frame_context.h"
#include "base/log.h"
#include "platform/sjis_literal.h"
#include "resources/interface_kit.h"
#include "resources/pack_file.h"
#include "resources/text_layout.h"
#include "screens/picture_tiles.h"
#include "script/gallery_record.h"
#include "script/story.h"
#include "sound/system_sound.h"

namespace {

constexpr int kCellsPerPage = CCgGallery::kCells;
constexpr const char* kPlaceholder = "CONFIG\\no_release.png";
constexpr const char* kBackground = "CONFIG\\CGMODE.png";
constexpr uint32_t kShadowColour = 0x944FEF;

// The label: a light halo (four copies shifted two pixels left, up, right
// and down), then the text in black; its right edge 4 pixels inside the
// thumbnail.
constexpr uint32_t kLabelHalo = 0x88FFFFFF;
constexpr uint32_t kLabelColour = 0xFF000000;
constexpr int kLabelInset = 4;
constexpr int kHaloShifts[4][2] = {{-2, 0}, {0, -2}, {2, 0}, {0, 2}};

// Pages: the thumbnails ten a page, at least one page.
int32_t CgPageCount(int32_t thumbnails) {
  const int32_t pages = (thumbnails + kCellsPerPage - 1) / kCellsPerPage;
  return pages < 1 ? 1 : pages;
}

}  // namespace

CCgGallery::CCgGallery(CGalleryKit& gallery, CInterfaceKit& kit, CGalleryRecord& record, CImage32& work_picture,
                       const CPackFile& system_pack, const CPackFile& thumb_pack, CStory& story, IGalleryReplay& replay)
    : gallery_(gallery),
      kit_(kit),
      record_(record),
      work_picture_(work_picture),
      system_pack_(system_pack),
      thumb_pack_(thumb_pack),
      story_(story),
      replay_(replay) {}

bool CCgGallery::CgThumbnailUnlocked(int32_t thumbnail) const {
  const CGalleryRecord& record = record_;
  if (thumbnail < 0 || thumbnail >= record.CgThumbnailCount() ||
      thumbnail >= static_cast<int32_t>(record.CgFirstNames().size()))
    return false;
  const int index = record.FindCGListIndex(record.CgFirstNames()[static_cast<size_t>(thumbnail)]);
  return index >= 0 && index < kCgFlagCount && record.Flags().cg[index] != 0;
}

void CCgGallery::Init(CGfxDevice* device) {
  for (int i = 0; i < kThumbTextures; ++i) {
    if (cg_thumb_textures[i].IsCreated()) continue;
    if (!cg_thumb_textures[i].Create(device, 256, 256, GfxFormat::A8R8G8B8))
      LogWrite(2, SJIS("テクスチャーの作成に失敗しました。(tex_no=") + std::to_string(i) + ")", "CADV::CGMODE_Init", 0);
  }

  // Picture 0 is the placeholder, picture p the thumbnail numbered p. The
  // pictures that can be read share one running sequence of tiles; one
  // that cannot takes no tiles and shows nothing.
  CTileCutter cutter(cg_thumb_textures, kThumbTextures, CTileCutter::kClearAtlas);
  const bool cutting = cutter.Begin();
  for (int picture = 0; picture < kPictures; ++picture) {
    bool read = false;
    if (picture == 0) {
      read = work_picture_.LoadPngFromPack(kPlaceholder, system_pack_) == 0;
    } else {
      char name[64];
      std::snprintf(name, sizeof name, "THUMB\\CGMODE\\%02d.png", picture);
      read = work_picture_.LoadPngFromPack(name, thumb_pack_) == 0;
    }
    if (read && cutting) {
      cutter.Cut(work_picture_, kThumbCols, kThumbRows, &cg_thumb_sprites[picture][0][0]);
      continue;
    }
    for (int j = 0; j < kThumbCols; ++j) {
      for (int i = 0; i < kThumbRows; ++i) {
        CSprite& tile = cg_thumb_sprites[picture][j][i];
        tile.Init(static_cast<float>(CGalleryKit::kLayerCell * j), static_cast<float>(CGalleryKit::kLayerCell * i),
                  CGalleryKit::kLayerCell, CGalleryKit::kLayerCell, 0, 0, 0, 0, nullptr);
        tile.SetAlpha(0);
      }
    }
  }
  if (cutting) cutter.Finish();
}

void CCgGallery::Enter(CGfxDevice* device) {
  cg_page = 0;
  cg_hovered_tab = 0;
  cg_selection = 0;
  cg_hover_kind = CGalleryKit::kGalleryHoverItem;
  Init(device);
  story_.Chr().ResetPlaces();

  // The labels count the names of each thumbnail whose flag is set.
  record_.CountUnlockedCgs();

  gallery_.CutGalleryBackground(device, kBackground, cg_bg_textures, cg_bg_cells);
  cg_shadow.InitUntextured(0, 0, 160, 120);
  cg_shadow.SetColor(kShadowColour);
}

void CCgGallery::StartCgScript() {
  char script[64];
  std::snprintf(script, sizeof script, "SCP\\CG\\%02d.scp", kCellsPerPage * cg_page + cg_selection);
  // The background starts blank and the characters hidden, while the
  // character pictures and their load cache stay as they are.
  replay_.BeginCgReplay(script);
}

void CCgGallery::Proc(FrameContext& frame) {
  bool chooseable[kCellsPerPage];
  for (int k = 0; k < kCellsPerPage; ++k) chooseable[k] = CgThumbnailUnlocked(kCellsPerPage * cg_page + k);
  if (!gallery_.ThumbnailPageInput(frame.input, chooseable, kCellsPerPage, CgPageCount(record_.CgThumbnailCount()),
                                   &cg_page, &cg_selection, &cg_hovered_tab, &cg_hover_kind))
    return;
  // Only a thumbnail the pointer has chosen on this page replays: right
  // after entry nothing is chosen, and a decide key then does nothing.
  const int32_t thumbnail = kCellsPerPage * cg_page + cg_selection - 1;
  if (cg_selection < 1 || cg_selection > kCellsPerPage || !CgThumbnailUnlocked(thumbnail)) return;
  gallery_.Sound().Play(0, false);
  StartCgScript();
}

void CCgGallery::Flip(FrameContext& frame) {
  gallery_.DrawGalleryBackground(frame.device, cg_bg_cells);

  for (int k = 0; k < kCellsPerPage; ++k) {
    const int32_t thumbnail = kCellsPerPage * cg_page + k;
    if (thumbnail >= record_.CgThumbnailCount()) break;
    const bool unlocked = CgThumbnailUnlocked(thumbnail);
    gallery_.DrawGalleryThumbnail(frame.device, cg_thumb_sprites[unlocked ? thumbnail + 1 : 0], k, &cg_shadow);

    const CGThumbnailCount& counts = record_.ThumbnailCounts(thumbnail);
    char label[32];
    std::snprintf(label, sizeof label, "%d/%d", counts.unlocked, counts.names);
    const ScreenRect cell = CGalleryKit::GalleryCellBox(k);
    const TextRect rect = {cell.left, cell.top, cell.right - kLabelInset, cell.bottom};
    for (const auto& shift : kHaloShifts) {
      const TextRect halo = {rect.left + shift[0], rect.top + shift[1], rect.right + shift[0], rect.bottom + shift[1]};
      kit_.Font(kFontLatin).DrawText(label, halo, kLabelHalo, DT_RIGHT | DT_TOP);
    }
    kit_.Font(kFontLatin).DrawText(label, rect, kLabelColour, DT_RIGHT | DT_TOP);

    if (unlocked && k + 1 == cg_selection && cg_hover_kind == CGalleryKit::kGalleryHoverItem)
      gallery_.DrawGallerySelectionFrame(frame, k);
  }

  gallery_.DrawGalleryPageTabs(frame.device, CgPageCount(record_.CgThumbnailCount()), cg_page, cg_hovered_tab);
  gallery_.DrawGalleryBackButton(frame.device, cg_hover_kind);
}

void CCgGallery::ReleaseTextures() {
  for (CDynamicTexture& texture : cg_thumb_textures) texture.Release();
  for (CDynamicTexture& texture : cg_bg_textures) texture.Release();
}
