// What the four galleries share: their full-screen background pictures,
// the thumbnail cells with their shadows and the crawling selection frame,
// the page tabs, the back button, and the control buttons and
// pulsing highlight of the sound and movie galleries.
#include <cmath>
#include <string>

#include "screens/gallery_kit.h"

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/input_devices.h"
#include "base/log.h"
#include "base/navigator.h"
#include "resources/interface_kit.h"
#include "resources/pack_file.h"
#include "screens/picture_tiles.h"
#include "sound/system_sound.h"

namespace {

// Cells run left to right, then down: cell 5 is column 1, row 1, at x 53 + 177 = 230 and y 144 +
// 135 = 279. The pitch leaves gaps of 17 and 15 pixels between 160 x 120 thumbnails, which hold
// the shadow's offset of 7 and 6.
constexpr int kCellLeft = 53;
constexpr int kCellTop = 144;
constexpr int kCellPitchX = 177;
constexpr int kCellPitchY = 135;
constexpr int kCellColumns = 4;
constexpr float kThumbWidth = 160;
constexpr float kThumbHeight = 120;
constexpr float kShadowDx = 7;
constexpr float kShadowDy = 6;
constexpr uint32_t kSelectionFrameColour = 0xFFFFB060;

constexpr int kTabLeft = 608;
constexpr int kTabTop = 512;
constexpr int kTabSide = 32;
constexpr uint32_t kTabPageColour = 0xCCFF99;
constexpr uint32_t kTabColour = 0xFFFFFF;
constexpr uint32_t kTabHoverColour = 0xFF6060;

constexpr float kBackX = 728;
constexpr float kBackY = 528;
constexpr float kBackSide = 64;

// The picture a gallery shows when its own cannot be read: 800 x 608,
// transparent black.
constexpr int kBlankWidth = 800;
constexpr int kBlankHeight = 608;

// The control buttons, in the order of their hit tests (a later match
// wins): where they are drawn and hit, and their lit sprite (the normal
// one follows it).
struct GalleryButton {
  int32_t action;
  ScreenRect box;
  int lit_sprite;
};
constexpr int kControlTop = 528;
constexpr int kControlHeight = 64;
// The sprite numbers must agree with the order in which SetupGalleryButtons cuts the sprites,
// which is not the order of this table. The boxes touch without gaps from 272 to 528, the width of
// the sound gallery's frame.
constexpr GalleryButton kControls[4] = {
    {CGalleryKit::kGalleryPrevious, {272, kControlTop, 304, kControlTop + kControlHeight}, 2},
    {CGalleryKit::kGalleryPlay, {304, kControlTop, 400, kControlTop + kControlHeight}, 0},
    {CGalleryKit::kGalleryStop, {400, kControlTop, 496, kControlTop + kControlHeight}, 6},
    {CGalleryKit::kGalleryNext, {496, kControlTop, 528, kControlTop + kControlHeight}, 4},
};
// The frame of the sound gallery's buttons.
constexpr float kButtonFrameX = 272;
constexpr float kButtonFrameY = 528;
constexpr float kButtonFrameW = 256;
constexpr float kButtonFrameH = 72;

// The highlight pulses once in 3.6 s between alpha 0 and 192.
constexpr int32_t kPulseMs = 3600;
// One full turn over the period: 2 pi / 3600. It must change together with kPulseMs, or the
// brightness jumps when the phase wraps.
constexpr float kPulseRadiansPerMs = 0.00174533f;
constexpr float kPulseHalf = 96.0f;

}  // namespace

// Only references and the tab pointer are stored, so everything passed in must outlive the kit.
// The control sprites stay uncut until SetupGalleryButtons runs.
CGalleryKit::CGalleryKit(CInterfaceKit& kit, CImage32& work_picture, const CPackFile& system_pack, CSprite* page_tabs,
                         INavigator& navigator, ISystemSoundPlayers& sound)
    : kit_(kit),
      work_picture_(work_picture),
      system_pack_(system_pack),
      page_tabs_(page_tabs),
      navigator_(navigator),
      sound_(sound) {}

// The work picture is overwritten here, so a gallery that decodes its thumbnails into the same
// picture must have cut them before this call, as CMemoriesGallery::Init does.
void CGalleryKit::CutGalleryBackground(CGfxDevice* device, const char* member, CDynamicTexture* textures,
                                       CSprite (*cells)[kGridRows]) {
  if (work_picture_.LoadPngFromPack(member, system_pack_) != 0) {
    LogMessage(1, std::string(member) + ": the picture cannot be loaded; the gallery shows a blank background");
    work_picture_.Create(kBlankWidth, kBlankHeight);
  }
  // Textures that already exist are reused when a gallery is entered again. Each has room for 16 x
  // 16 tiles of 16 pixels, so eight offer 2048 places for the 1900 cells.
  for (int i = 0; i < kGalleryBgTextures; ++i) {
    if (!textures[i].IsCreated()) textures[i].Create(device, 256, 256, GfxFormat::X8R8G8B8);
  }
  CTileCutter cutter(textures, kGalleryBgTextures, CTileCutter::kClearAtlas);
  if (!cutter.Begin()) return;
  // The cutter gets the cells as one flat run, in which cells[c][r] is element c * kGridRows + r.
  // DrawGalleryBackground relies on that column-by-column order when it places them.
  cutter.Cut(work_picture_, kGridColumns, kGridRows, &cells[0][0]);
  cutter.Finish();
}

void CGalleryKit::DrawGalleryBackground(CGfxDevice* device, CSprite (*cells)[kGridRows]) {
  for (int c = 0; c < kGridColumns; ++c) {
    for (int r = 0; r < kGridRows; ++r)
      cells[c][r].Draw(device, static_cast<float>(kLayerCell * c), static_cast<float>(kLayerCell * r), kLayerCell,
                       kLayerCell);
  }
}

float CGalleryKit::GalleryCellX(int cell) {
  return static_cast<float>(kCellLeft + kCellPitchX * (cell % kCellColumns));
}

float CGalleryKit::GalleryCellY(int cell) { return static_cast<float>(kCellTop + kCellPitchY * (cell / kCellColumns)); }

// Repeats the arithmetic of GalleryCellX and GalleryCellY in integers; the three must change
// together, or hits drift from the drawn pictures. Cell 5 gives {230, 279, 390, 399}, without its
// shadow.
ScreenRect CGalleryKit::GalleryCellBox(int cell) {
  const int32_t left = kCellLeft + kCellPitchX * (cell % kCellColumns);
  const int32_t top = kCellTop + kCellPitchY * (cell / kCellColumns);
  return {left, top, left + static_cast<int32_t>(kThumbWidth), top + static_cast<int32_t>(kThumbHeight)};
}

// Must match the positions in DrawGalleryPageTabs. Tab 2 gives {672, 512, 704, 544}.
ScreenRect CGalleryKit::GalleryTabBox(int tab) {
  const int32_t left = kTabLeft + kTabSide * tab;
  return {left, kTabTop, left + kTabSide, kTabTop + kTabSide};
}

void CGalleryKit::DrawGalleryThumbnail(CGfxDevice* device, CSprite (*tiles)[kThumbRows], int cell, CSprite* shadow) {
  const float x = GalleryCellX(cell);
  const float y = GalleryCellY(cell);
  // The shadow goes first so that the tiles cover all but its right and bottom edges. Its colour
  // is whatever the gallery has set on the sprite.
  shadow->Draw(device, x + kShadowDx, y + kShadowDy, kThumbWidth, kThumbHeight);
  for (int j = 0; j < kThumbCols; ++j) {
    for (int i = 0; i < kThumbRows; ++i)
      tiles[j][i].Draw(device, x + static_cast<float>(kLayerCell * j), y + static_cast<float>(kLayerCell * i),
                       kLayerCell, kLayerCell);
  }
}

void CGalleryKit::DrawGallerySelectionFrame(const FrameContext& frame, int cell) {
  const float x = GalleryCellX(cell);
  const float y = GalleryCellY(cell);
  // The outline runs one pixel outside the thumbnail, and the fifth point repeats the first to
  // close it. For cell 0 it spans (52, 143) to (214, 265).
  const LinePoint points[5] = {{x - 1, y - 1},
                               {x + kThumbWidth + 1, y - 1},
                               {x + kThumbWidth + 1, y + kThumbHeight + 1},
                               {x - 1, y + kThumbHeight + 1},
                               {x - 1, y - 1}};
  kit_.Line().Draw(frame.device, points, 5, kSelectionFrameColour, static_cast<int>(frame.ms));
}

void CGalleryKit::DrawGalleryPageTabs(CGfxDevice* device, int32_t count, int32_t page, int32_t hovered) {
  // The count is capped because page_tabs_ holds only kPageTabs sprites.
  for (int32_t i = 0; i < count && i < kPageTabs; ++i) {
    uint32_t colour = i == page ? kTabPageColour : kTabColour;
    // The hover colour wins over the current page's. ThumbnailPageInput changes the hovered tab
    // only on a hit, so a tab keeps this colour after the pointer has left it.
    if (i == hovered) colour = kTabHoverColour;
    page_tabs_[i].SetColor(colour);
    page_tabs_[i].Draw(device, static_cast<float>(kTabLeft + kTabSide * i), kTabTop, kTabSide, kTabSide);
  }
}

bool CGalleryKit::ThumbnailPageInput(CFrameInput& input, const bool* chooseable, int cells, int32_t tabs, int32_t* page,
                                     int32_t* selection, int32_t* hovered_tab, int32_t* hover_kind) {
  // Covers this call alone, while the hover kind, selection and tab keep their values from earlier
  // frames when nothing is hit.
  bool over_something = false;
  if (!input.DialogOpen()) {
    const ScreenRect pointer = PointerBox(input.PointerX(), input.PointerY());
    // Cells count from 1, so selection 0 matches none and the selection frame disappears while the
    // back button is hovered.
    if (RectOverlap(&pointer, &kGalleryBackBox)) {
      *hover_kind = kGalleryHoverBack;
      *selection = 0;
      over_something = true;
    }
    for (int k = 0; k < cells; ++k) {
      const ScreenRect box = GalleryCellBox(k);
      // A locked or empty cell changes nothing: the previous selection and hover kind stay in
      // force.
      if (!chooseable[k] || !RectOverlap(&pointer, &box)) continue;
      *selection = k + 1;
      *hover_kind = kGalleryHoverItem;
      over_something = true;
    }
    for (int32_t tab = 0; tab < tabs; ++tab) {
      const ScreenRect box = GalleryTabBox(tab);
      if (!RectOverlap(&pointer, &box)) continue;
      *hovered_tab = tab;
      *hover_kind = kGalleryHoverTab;
      over_something = true;
    }
  }

  // Cancel is tested before decide, so a frame with both leaves the gallery.
  if (input.CheckDecideCancel(kCancel, nullptr)) {
    navigator_.LeaveGalleryForTitle(false);
    return false;
  }
  if (!input.PointerOrKeyDecided(over_something)) return false;
  switch (*hover_kind) {
    case kGalleryHoverItem:
      // No sound yet: a decide key can arrive with a selection the pointer never chose, so the
      // caller checks that the item is unlocked before it plays the sound and starts the replay.
      return true;
    case kGalleryHoverTab:
      *page = *hovered_tab;
      sound_.Play(0, false);
      break;
    case kGalleryHoverBack:
      navigator_.LeaveGalleryForTitle(false);
      break;
    default:
      break;
  }
  return false;
}

// Must run before DrawGalleryButtons; the movie gallery calls it on each opening. In every pair
// the normal state lies 96 pixels right of the lit one, also for the 32-pixel arrows.
void CGalleryKit::SetupGalleryButtons() {
  // Lit and normal states side by side in systex2: play, previous, next,
  // stop.
  CutSprite(&gallery_buttons[0], 96, 64, &kit_.SystemTexture(1), 0, 0, 96, 64);
  CutSprite(&gallery_buttons[1], 96, 64, &kit_.SystemTexture(1), 96, 0, 96, 64);
  CutSprite(&gallery_buttons[2], 32, 64, &kit_.SystemTexture(1), 0, 64, 32, 64);
  CutSprite(&gallery_buttons[3], 32, 64, &kit_.SystemTexture(1), 96, 64, 32, 64);
  CutSprite(&gallery_buttons[4], 32, 64, &kit_.SystemTexture(1), 64, 64, 32, 64);
  CutSprite(&gallery_buttons[5], 32, 64, &kit_.SystemTexture(1), 160, 64, 32, 64);
  CutSprite(&gallery_buttons[6], 96, 64, &kit_.SystemTexture(1), 0, 128, 96, 64);
  CutSprite(&gallery_buttons[7], 96, 64, &kit_.SystemTexture(1), 96, 128, 96, 64);
}

// Both outputs keep their values on a miss, and the back button leaves the action alone. The
// dialog is not tested here; the movie gallery skips the call while one is open.
bool CGalleryKit::HitGalleryButtons(const CFrameInput& input, int32_t* hover_kind, int32_t* action) const {
  const ScreenRect pointer = PointerBox(input.PointerX(), input.PointerY());
  bool hit = false;
  if (RectOverlap(&pointer, &kGalleryBackBox)) {
    *hover_kind = kGalleryHoverBack;
    hit = true;
  }
  for (const GalleryButton& button : kControls) {
    if (!RectOverlap(&pointer, &button.box)) continue;
    *hover_kind = kGalleryHoverItem;
    *action = button.action;
    hit = true;
  }
  return hit;
}

void CGalleryKit::DrawGalleryBackButton(CGfxDevice* device, int32_t hover_kind) {
  // Here index 1 is the lit picture, the reverse of the control sprites, where the lit one comes
  // first.
  kit_.BackButton(hover_kind == kGalleryHoverBack ? 1 : 0).Draw(device, kBackX, kBackY, kBackSide, kBackSide);
}

void CGalleryKit::DrawGalleryButtons(CGfxDevice* device, int32_t hover_kind, int32_t action, bool framed) {
  DrawGalleryBackButton(device, hover_kind);
  if (framed)
    kit_.DrawFrameBoxBordered(device, kButtonFrameX, kButtonFrameY, kButtonFrameW, kButtonFrameH, 0xDBDBDB, 0x6D6D6D);
  for (const GalleryButton& button : kControls) {
    // Only the action decides, so the last control stays lit while the back button is hovered.
    // Stop takes sprite 6 when lit and 7 otherwise.
    CSprite& sprite = gallery_buttons[button.lit_sprite + (action == button.action ? 0 : 1)];
    sprite.Draw(device, static_cast<float>(button.box.left), static_cast<float>(button.box.top),
                static_cast<float>(button.box.right - button.box.left), kControlHeight);
  }
}

// Call it once per frame for each phase, since every call moves the phase on. The caller owns the
// phase and may reset it to 0, which restarts the pulse at alpha 96, rising.
void CGalleryKit::DrawGalleryHighlight(CGfxDevice* device, uint32_t ms, int32_t* phase, uint32_t rgb, float x, float y,
                                       float w, float h) {
  *phase = static_cast<int32_t>((static_cast<uint32_t>(*phase) + ms) % kPulseMs);
  const float wave = std::sin(static_cast<float>(*phase) * kPulseRadiansPerMs);
  // Phase 900 gives a sine of 1 and alpha 192, phase 2700 gives -1 and alpha 0. The quad belongs
  // to the interface kit, so alpha and colour are set anew before each draw.
  kit_.GalleryQuad().SetAlpha(static_cast<int>(wave * kPulseHalf + kPulseHalf));
  kit_.GalleryQuad().SetColor(rgb);
  kit_.GalleryQuad().Draw(device, x, y, w, h);
}
