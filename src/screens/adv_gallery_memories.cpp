// The memories gallery (GameMode 9): one thumbnail per memory, a scene the
// story has unlocked with @OMOIDE_FLAG_SET, laid out in pages as
// "CONFIG\OMOIDEMODE.TXT" says, over "CONFIG\OMOIDEMODE.png". An unlocked
// memory replays "SCP\OMOIDE\%02d.scp" as a new story, whose end comes
// back here. The twin of the CG gallery, without the count labels.
#include <cstdio>
#include <string>

#include "screens/memories_gallery.h"

#include "app/adv.h"
#include "base/log.h"
#include "platform/sjis_literal.h"
#include "resources/pack_file.h"
#include "screens/picture_tiles.h"
#include "sound/sound_device.h"

namespace {

constexpr const char* kPlaceholder = "CONFIG\\no_release.png";
constexpr const char* kBackground = "CONFIG\\OMOIDEMODE.png";
constexpr uint32_t kShadowColour = 0xEF4141;
constexpr int kThumbWidth = 160;
constexpr int kThumbHeight = 120;

}  // namespace

CMemoriesGallery::CMemoriesGallery(CADV& adv) : adv_(adv) {}

int32_t CMemoriesGallery::MemoriesPageCount() const {
  const CGalleryRecord& record = adv_.GalleryRecord();
  if (record.MemoriesPerPage() <= 0 || record.MemoriesTotal() <= 0) return 0;
  return (record.MemoriesTotal() + record.MemoriesPerPage() - 1) / record.MemoriesPerPage();
}

bool CMemoriesGallery::MemoryUnlocked(int32_t n) const {
  return n >= 1 && n <= adv_.GalleryRecord().MemoriesTotal() && n <= kMemoryFlagCount &&
         adv_.GalleryRecord().Flags().memories[n - 1] != 0;
}

void CMemoriesGallery::Init() {
  memories_selection = 1;
  memories_page = 0;
  memories_hover_kind = CADV::kGalleryHoverItem;

  for (int i = 0; i < kThumbTextures; ++i) {
    if (memories_thumb_textures[i].IsCreated()) continue;
    if (!memories_thumb_textures[i].Create(adv_.device, 256, 256, GfxFormat::A8R8G8B8))
      LogWrite(2, SJIS("テクスチャーの作成に失敗しました。(tex_no=") + std::to_string(i) + ")", "CADV::OMOIDEMODE_Init", 0);
  }

  // The placeholder, then memory 1 to the total; a picture that cannot be
  // read shows blank but keeps its tiles, so every memory has its place in
  // the running sequence.
  CTileCutter cutter(memories_thumb_textures, kThumbTextures, CTileCutter::kClearAtlas);
  if (cutter.Begin()) {
    for (int picture = 0; picture <= adv_.GalleryRecord().MemoriesTotal() && picture < kPictures; ++picture) {
      int result = 0;
      if (picture == 0) {
        result = adv_.work_picture.LoadPngFromPack(kPlaceholder, gSystemPack);
      } else {
        std::snprintf(adv_.file_name, sizeof adv_.file_name, "THUMB\\OMOIDEMODE\\%02d.png", picture);
        result = adv_.work_picture.LoadPngFromPack(adv_.file_name, gThumbPack);
      }
      if (result != 0) adv_.work_picture.Create(kThumbWidth, kThumbHeight);
      cutter.Cut(adv_.work_picture, kThumbCols, kThumbRows, &memories_thumb_sprites[picture][0][0]);
    }
    cutter.Finish();
  }

  adv_.Story().Chr().ResetPlaces();
  adv_.CutGalleryBackground(kBackground, memories_bg_textures, memories_bg_cells);
  memories_shadow.InitUntextured(0, 0, kThumbWidth, kThumbHeight);
  memories_shadow.SetColor(kShadowColour);
}

void CMemoriesGallery::Proc(FrameContext&) {
  const int32_t first = adv_.GalleryRecord().MemoriesPerPage() * memories_page;  // memories before this page
  bool chooseable[kCells];
  for (int k = 0; k < kCells; ++k)
    chooseable[k] = k < adv_.GalleryRecord().MemoriesPerPage() && MemoryUnlocked(first + k + 1);
  const int32_t tabs = adv_.GalleryRecord().MemoriesTotal() > adv_.GalleryRecord().MemoriesPerPage() ? MemoriesPageCount() : 0;
  if (!adv_.ThumbnailPageInput(chooseable, kCells, tabs, &memories_page, &memories_selection,
                          &memories_hovered_tab, &memories_hover_kind))
    return;
  // Only an unlocked memory of this page replays, also by a decide key
  // before the pointer has chosen one (the selection is then 1).
  const int32_t n = first + memories_selection;
  if (memories_selection < 1 || memories_selection > adv_.GalleryRecord().MemoriesPerPage() || !MemoryUnlocked(n)) return;
  gSystemSe[0].Play(false);
  std::snprintf(adv_.file_name, sizeof adv_.file_name, "SCP\\OMOIDE\\%02d.scp", n);
  adv_.BeginStory(adv_.file_name, CADV::StoryStart::kMemoriesReplay);
}

void CMemoriesGallery::Flip(FrameContext&) {
  adv_.DrawGalleryBackground(memories_bg_cells);

  const int32_t first = adv_.GalleryRecord().MemoriesPerPage() * memories_page;
  for (int k = 0; k < adv_.GalleryRecord().MemoriesPerPage() && k < kCells; ++k) {
    const int32_t n = first + k + 1;
    if (n > adv_.GalleryRecord().MemoriesTotal() || n >= kPictures) break;
    const bool unlocked = MemoryUnlocked(n);
    adv_.DrawGalleryThumbnail(memories_thumb_sprites[unlocked ? n : 0], k, &memories_shadow);
    if (unlocked && k + 1 == memories_selection && memories_hover_kind == CADV::kGalleryHoverItem)
      adv_.DrawGallerySelectionFrame(k);
  }

  const int32_t pages = MemoriesPageCount();
  if (pages > 1) adv_.DrawGalleryPageTabs(pages, memories_page, memories_hovered_tab);
  adv_.DrawGalleryBackButton(memories_hover_kind);
}

void CMemoriesGallery::ReleaseTextures() {
  for (CDynamicTexture& texture : memories_thumb_textures) texture.Release();
  for (CDynamicTexture& texture : memories_bg_textures) texture.Release();
}
