// The memories gallery (GameMode 9): one thumbnail per memory, a scene the
// story has unlocked with @OMOIDE_FLAG_SET, laid out in pages as
// "CONFIG\OMOIDEMODE.TXT" says, over "CONFIG\OMOIDEMODE.png". An unlocked
// memory replays "SCP\OMOIDE\%02d.scp" as a new story, whose end comes
// back here. The twin of the CG gallery, without the count labels.
#include <cstdio>
#include <string>

#include "screens/memories_gallery.h"

#include "base/frame_context.h"
#include "base/log.h"
#include "platform/sjis_literal.h"
#include "resources/pack_file.h"
#include "screens/picture_tiles.h"
#include "script/gallery_record.h"
#include "script/story.h"
#include "sound/system_sound.h"

namespace {

constexpr const char* kPlaceholder = "CONFIG\\no_release.png";
constexpr const char* kBackground = "CONFIG\\OMOIDEMODE.png";
constexpr uint32_t kShadowColour = 0xEF4141;
constexpr int kThumbWidth = 160;
constexpr int kThumbHeight = 120;

}  // namespace

CMemoriesGallery::CMemoriesGallery(CGalleryKit& gallery, CGalleryRecord& record, CImage32& work_picture,
                                   const CPackFile& system_pack, const CPackFile& thumb_pack, CStory& story,
                                   IGalleryReplay& replay)
    : gallery_(gallery),
      record_(record),
      work_picture_(work_picture),
      system_pack_(system_pack),
      thumb_pack_(thumb_pack),
      story_(story),
      replay_(replay) {}

int32_t CMemoriesGallery::MemoriesPageCount() const {
  const CGalleryRecord& record = record_;
  if (record.MemoriesPerPage() <= 0 || record.MemoriesTotal() <= 0) return 0;
  return (record.MemoriesTotal() + record.MemoriesPerPage() - 1) / record.MemoriesPerPage();
}

bool CMemoriesGallery::MemoryUnlocked(int32_t n) const {
  return n >= 1 && n <= record_.MemoriesTotal() && n <= kMemoryFlagCount && record_.Flags().memories[n - 1] != 0;
}

void CMemoriesGallery::Init(CGfxDevice* device) {
  memories_selection = 1;
  memories_page = 0;
  memories_hover_kind = CGalleryKit::kGalleryHoverItem;

  for (int i = 0; i < kThumbTextures; ++i) {
    if (memories_thumb_textures[i].IsCreated()) continue;
    if (!memories_thumb_textures[i].Create(device, 256, 256, GfxFormat::A8R8G8B8))
      LogWrite(2, SJIS("テクスチャーの作成に失敗しました。(tex_no=") + std::to_string(i) + ")", "CADV::OMOIDEMODE_Init",
               0);
  }

  // The placeholder, then memory 1 to the total; a picture that cannot be
  // read shows blank but keeps its tiles, so every memory has its place in
  // the running sequence.
  CTileCutter cutter(memories_thumb_textures, kThumbTextures, CTileCutter::kClearAtlas);
  if (cutter.Begin()) {
    for (int picture = 0; picture <= record_.MemoriesTotal() && picture < kPictures; ++picture) {
      int result = 0;
      if (picture == 0) {
        result = work_picture_.LoadPngFromPack(kPlaceholder, system_pack_);
      } else {
        char name[64];
        std::snprintf(name, sizeof name, "THUMB\\OMOIDEMODE\\%02d.png", picture);
        result = work_picture_.LoadPngFromPack(name, thumb_pack_);
      }
      if (result != 0) work_picture_.Create(kThumbWidth, kThumbHeight);
      cutter.Cut(work_picture_, kThumbCols, kThumbRows, &memories_thumb_sprites[picture][0][0]);
    }
    cutter.Finish();
  }

  story_.Chr().ResetPlaces();
  gallery_.CutGalleryBackground(device, kBackground, memories_bg_textures, memories_bg_cells);
  memories_shadow.InitUntextured(0, 0, kThumbWidth, kThumbHeight);
  memories_shadow.SetColor(kShadowColour);
}

void CMemoriesGallery::Proc(FrameContext& frame) {
  const int32_t first = record_.MemoriesPerPage() * memories_page;  // memories before this page
  bool chooseable[kCells];
  for (int k = 0; k < kCells; ++k) chooseable[k] = k < record_.MemoriesPerPage() && MemoryUnlocked(first + k + 1);
  const int32_t tabs = record_.MemoriesTotal() > record_.MemoriesPerPage() ? MemoriesPageCount() : 0;
  if (!gallery_.ThumbnailPageInput(frame.input, chooseable, kCells, tabs, &memories_page, &memories_selection,
                                   &memories_hovered_tab, &memories_hover_kind))
    return;
  // Only an unlocked memory of this page replays, also by a decide key
  // before the pointer has chosen one (the selection is then 1).
  const int32_t n = first + memories_selection;
  if (memories_selection < 1 || memories_selection > record_.MemoriesPerPage() || !MemoryUnlocked(n)) return;
  gallery_.Sound().Play(0, false);
  char script[64];
  std::snprintf(script, sizeof script, "SCP\\OMOIDE\\%02d.scp", n);
  replay_.BeginMemoriesReplay(script);
}

void CMemoriesGallery::Flip(FrameContext& frame) {
  gallery_.DrawGalleryBackground(frame.device, memories_bg_cells);

  const int32_t first = record_.MemoriesPerPage() * memories_page;
  for (int k = 0; k < record_.MemoriesPerPage() && k < kCells; ++k) {
    const int32_t n = first + k + 1;
    if (n > record_.MemoriesTotal() || n >= kPictures) break;
    const bool unlocked = MemoryUnlocked(n);
    gallery_.DrawGalleryThumbnail(frame.device, memories_thumb_sprites[unlocked ? n : 0], k, &memories_shadow);
    if (unlocked && k + 1 == memories_selection && memories_hover_kind == CGalleryKit::kGalleryHoverItem)
      gallery_.DrawGallerySelectionFrame(frame, k);
  }

  const int32_t pages = MemoriesPageCount();
  if (pages > 1) gallery_.DrawGalleryPageTabs(frame.device, pages, memories_page, memories_hovered_tab);
  gallery_.DrawGalleryBackButton(frame.device, memories_hover_kind);
}

void CMemoriesGallery::ReleaseTextures() {
  for (CDynamicTexture& texture : memories_thumb_textures) texture.Release();
  for (CDynamicTexture& texture : memories_bg_textures) texture.Release();
}
