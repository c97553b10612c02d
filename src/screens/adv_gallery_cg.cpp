// The CG gallery (GameMode 8): the thumbnails of the CG list in pages of
// ten over "CONFIG\CGMODE.png". A thumbnail is unlocked by the CG flag of
// its first picture; a locked one shows the placeholder. Each thumbnail
// carries the count of its unlocked pictures, and an unlocked one replays
// "SCP\CG\%02d.scp" in the story, whose end comes back here.
#include <cstdio>
#include <string>

#include "screens/cg_gallery.h"

#include "app/adv.h"
#include "base/log.h"
#include "platform/sjis_literal.h"
#include "resources/pack_file.h"
#include "resources/text_layout.h"
#include "screens/picture_tiles.h"
#include "sound/sound_device.h"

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

CCgGallery::CCgGallery(CADV& adv) : adv_(adv) {}

bool CCgGallery::CgThumbnailUnlocked(int32_t thumbnail) const {
  const CGalleryRecord& record = adv_.GalleryRecord();
  if (thumbnail < 0 || thumbnail >= record.CgThumbnailCount() ||
      thumbnail >= static_cast<int32_t>(record.CgFirstNames().size()))
    return false;
  const int index = record.FindCGListIndex(record.CgFirstNames()[static_cast<size_t>(thumbnail)]);
  return index >= 0 && index < kCgFlagCount && record.Flags().cg[index] != 0;
}

void CCgGallery::Init() {
  for (int i = 0; i < kThumbTextures; ++i) {
    if (cg_thumb_textures[i].IsCreated()) continue;
    if (!cg_thumb_textures[i].Create(adv_.device, 256, 256, GfxFormat::A8R8G8B8))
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
      read = adv_.work_picture.LoadPngFromPack(kPlaceholder, gSystemPack) == 0;
    } else {
      std::snprintf(adv_.file_name, sizeof adv_.file_name, "THUMB\\CGMODE\\%02d.png", picture);
      read = adv_.work_picture.LoadPngFromPack(adv_.file_name, gThumbPack) == 0;
    }
    if (read && cutting) {
      cutter.Cut(adv_.work_picture, kThumbCols, kThumbRows, &cg_thumb_sprites[picture][0][0]);
      continue;
    }
    for (int j = 0; j < kThumbCols; ++j) {
      for (int i = 0; i < kThumbRows; ++i) {
        CSprite& tile = cg_thumb_sprites[picture][j][i];
        tile.Init(static_cast<float>(CADV::kLayerCell * j), static_cast<float>(CADV::kLayerCell * i), CADV::kLayerCell, CADV::kLayerCell, 0,
                  0, 0, 0, nullptr);
        tile.SetAlpha(0);
      }
    }
  }
  if (cutting) cutter.Finish();
}

void CCgGallery::Enter() {
  cg_page = 0;
  cg_hovered_tab = 0;
  cg_selection = 0;
  cg_hover_kind = CADV::kGalleryHoverItem;
  Init();
  adv_.Story().Chr().ResetPlaces();

  // The labels count the names of each thumbnail whose flag is set.
  adv_.GalleryRecord().CountUnlockedCgs();

  adv_.CutGalleryBackground(kBackground, cg_bg_textures, cg_bg_cells);
  cg_shadow.InitUntextured(0, 0, 160, 120);
  cg_shadow.SetColor(kShadowColour);
}

void CCgGallery::StartCgScript() {
  std::snprintf(adv_.file_name, sizeof adv_.file_name, "SCP\\CG\\%02d.scp", kCellsPerPage * cg_page + cg_selection);
  // The background starts blank and the characters hidden, while the
  // character pictures and their load cache stay as they are.
  adv_.BeginStory(adv_.file_name, CADV::StoryStart::kCgReplay);
}

void CCgGallery::Proc(FrameContext&) {
  bool chooseable[kCellsPerPage];
  for (int k = 0; k < kCellsPerPage; ++k) chooseable[k] = CgThumbnailUnlocked(kCellsPerPage * cg_page + k);
  if (!adv_.ThumbnailPageInput(chooseable, kCellsPerPage, CgPageCount(adv_.GalleryRecord().CgThumbnailCount()), &cg_page,
                          &cg_selection, &cg_hovered_tab, &cg_hover_kind))
    return;
  // Only a thumbnail the pointer has chosen on this page replays: right
  // after entry nothing is chosen, and a decide key then does nothing.
  const int32_t thumbnail = kCellsPerPage * cg_page + cg_selection - 1;
  if (cg_selection < 1 || cg_selection > kCellsPerPage || !CgThumbnailUnlocked(thumbnail)) return;
  gSystemSe[0].Play(false);
  StartCgScript();
}

void CCgGallery::Flip(FrameContext&) {
  adv_.DrawGalleryBackground(cg_bg_cells);

  for (int k = 0; k < kCellsPerPage; ++k) {
    const int32_t thumbnail = kCellsPerPage * cg_page + k;
    if (thumbnail >= adv_.GalleryRecord().CgThumbnailCount()) break;
    const bool unlocked = CgThumbnailUnlocked(thumbnail);
    adv_.DrawGalleryThumbnail(cg_thumb_sprites[unlocked ? thumbnail + 1 : 0], k, &cg_shadow);

    const CGThumbnailCount& counts = adv_.GalleryRecord().ThumbnailCounts(thumbnail);
    char label[32];
    std::snprintf(label, sizeof label, "%d/%d", counts.unlocked, counts.names);
    const ScreenRect cell = CADV::GalleryCellBox(k);
    const TextRect rect = {cell.left, cell.top, cell.right - kLabelInset, cell.bottom};
    for (const auto& shift : kHaloShifts) {
      const TextRect halo = {rect.left + shift[0], rect.top + shift[1], rect.right + shift[0], rect.bottom + shift[1]};
      adv_.Kit().Font(kFontLatin).DrawText(label, halo, kLabelHalo, DT_RIGHT | DT_TOP);
    }
    adv_.Kit().Font(kFontLatin).DrawText(label, rect, kLabelColour, DT_RIGHT | DT_TOP);

    if (unlocked && k + 1 == cg_selection && cg_hover_kind == CADV::kGalleryHoverItem) adv_.DrawGallerySelectionFrame(k);
  }

  adv_.DrawGalleryPageTabs(CgPageCount(adv_.GalleryRecord().CgThumbnailCount()), cg_page, cg_hovered_tab);
  adv_.DrawGalleryBackButton(cg_hover_kind);
}

void CCgGallery::ReleaseTextures() {
  for (CDynamicTexture& texture : cg_thumb_textures) texture.Release();
  for (CDynamicTexture& texture : cg_bg_textures) texture.Release();
}
