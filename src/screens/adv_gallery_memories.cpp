// The memories gallery (GameMode 9): one thumbnail per memory, a scene the
// story has unlocked with @OMOIDE_FLAG_SET, laid out in pages as
// "CONFIG\OMOIDEMODE.TXT" says, over "CONFIG\OMOIDEMODE.png". An unlocked
// memory replays "SCP\OMOIDE\%02d.scp" as a new story, whose end comes
// back here. The twin of the CG gallery, without the count labels.
#include <cstdio>
#include <string>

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

int32_t CADV::MemoriesPageCount() const {
  const CGalleryRecord& record = GalleryRecord();
  if (record.MemoriesPerPage() <= 0 || record.MemoriesTotal() <= 0) return 0;
  return (record.MemoriesTotal() + record.MemoriesPerPage() - 1) / record.MemoriesPerPage();
}

bool CADV::MemoryUnlocked(int32_t n) const {
  return n >= 1 && n <= GalleryRecord().MemoriesTotal() && n <= kMemoryFlagCount &&
         GalleryRecord().Flags().memories[n - 1] != 0;
}

void CADV::OMOIDEMODE_Init() {
  memories_selection = 1;
  memories_page = 0;
  memories_hover_kind = kGalleryHoverItem;

  for (int i = 0; i < kMemoriesThumbTextures; ++i) {
    if (memories_thumb_textures[i].IsCreated()) continue;
    if (!memories_thumb_textures[i].Create(device, 256, 256, GfxFormat::A8R8G8B8))
      LogWrite(2, SJIS("テクスチャーの作成に失敗しました。(tex_no=") + std::to_string(i) + ")", "CADV::OMOIDEMODE_Init", 0);
  }

  // The placeholder, then memory 1 to the total; a picture that cannot be
  // read shows blank but keeps its tiles, so every memory has its place in
  // the running sequence.
  CTileCutter cutter(memories_thumb_textures, kMemoriesThumbTextures, CTileCutter::kClearAtlas);
  if (cutter.Begin()) {
    for (int picture = 0; picture <= GalleryRecord().MemoriesTotal() && picture < kMemoriesPictures; ++picture) {
      int result = 0;
      if (picture == 0) {
        result = work_picture.LoadPngFromPack(kPlaceholder, gSystemPack);
      } else {
        std::snprintf(file_name, sizeof file_name, "THUMB\\OMOIDEMODE\\%02d.png", picture);
        result = work_picture.LoadPngFromPack(file_name, gThumbPack);
      }
      if (result != 0) work_picture.Create(kThumbWidth, kThumbHeight);
      cutter.Cut(work_picture, kThumbCols, kThumbRows, &memories_thumb_sprites[picture][0][0]);
    }
    cutter.Finish();
  }

  Story().Chr().ResetPlaces();
  CutGalleryBackground(kBackground, memories_bg_textures, memories_bg_cells);
  memories_shadow.InitUntextured(0, 0, kThumbWidth, kThumbHeight);
  memories_shadow.SetColor(kShadowColour);
}

void CADV::OMOIDEMODE_Proc() {
  const int32_t first = GalleryRecord().MemoriesPerPage() * memories_page;  // memories before this page
  bool chooseable[kMemoriesCells];
  for (int k = 0; k < kMemoriesCells; ++k)
    chooseable[k] = k < GalleryRecord().MemoriesPerPage() && MemoryUnlocked(first + k + 1);
  const int32_t tabs = GalleryRecord().MemoriesTotal() > GalleryRecord().MemoriesPerPage() ? MemoriesPageCount() : 0;
  if (!ThumbnailPageInput(chooseable, kMemoriesCells, tabs, &memories_page, &memories_selection,
                          &memories_hovered_tab, &memories_hover_kind))
    return;
  // Only an unlocked memory of this page replays, also by a decide key
  // before the pointer has chosen one (the selection is then 1).
  const int32_t n = first + memories_selection;
  if (memories_selection < 1 || memories_selection > GalleryRecord().MemoriesPerPage() || !MemoryUnlocked(n)) return;
  gSystemSe[0].Play(false);
  std::snprintf(file_name, sizeof file_name, "SCP\\OMOIDE\\%02d.scp", n);
  BeginStory(file_name, StoryStart::kMemoriesReplay);
}

void CADV::OMOIDEMODE_Flip() {
  DrawGalleryBackground(memories_bg_cells);

  const int32_t first = GalleryRecord().MemoriesPerPage() * memories_page;
  for (int k = 0; k < GalleryRecord().MemoriesPerPage() && k < kMemoriesCells; ++k) {
    const int32_t n = first + k + 1;
    if (n > GalleryRecord().MemoriesTotal() || n >= kMemoriesPictures) break;
    const bool unlocked = MemoryUnlocked(n);
    DrawGalleryThumbnail(memories_thumb_sprites[unlocked ? n : 0], k, &memories_shadow);
    if (unlocked && k + 1 == memories_selection && memories_hover_kind == kGalleryHoverItem)
      DrawGallerySelectionFrame(k);
  }

  const int32_t pages = MemoriesPageCount();
  if (pages > 1) DrawGalleryPageTabs(pages, memories_page, memories_hovered_tab);
  DrawGalleryBackButton(memories_hover_kind);
}
