// What the four galleries share: their full-screen background pictures,
// the thumbnail cells with their shadows and the crawling selection frame,
// the page tabs, the back button, and the control buttons and pulsing
// highlight of the sound and movie galleries. One for the whole run, held
// by the game object; the galleries take it by reference.
//
// Every gallery leaves for the title (GameMode 6 at its music step) by the
// back button, a right click or Esc; entering is the caller's (the
// gallery's Enter, Init or Open, then the GameMode). A replay's end comes
// back to its gallery through the interpreter's gallery return mode
// (the end of the script, #cg_quit).
#pragma once

#include <cstdint>
#include <string>

#include "base/screen_rect.h"
#include "resources/sprite.h"
#include "screens/gallery_tiles.h"
#include "screens/saveload_screen.h"
#include "script/screen_effects.h"

class CDynamicTexture;
class CFrameInput;
class CGfxDevice;
class CImage32;
class CInterfaceKit;
class CPackFile;
class INavigator;
class ISystemSoundPlayers;
struct FrameContext;

// Where the CG and memories galleries start their replayed scenes: a new
// story at the script (false when it could not be loaded), returning to
// the gallery. The CG replay keeps the character pictures.
class IGalleryReplay {
 public:
  virtual ~IGalleryReplay() = default;
  virtual bool BeginCgReplay(const std::string& script_member) = 0;
  virtual bool BeginMemoriesReplay(const std::string& script_member) = 0;
};

class CGalleryKit {
 public:
  // Hover kinds: what the pointer last rested on; it stays until the
  // pointer rests on something else, and the decide keys act on it.
  static constexpr int32_t kGalleryHoverItem = 0;  // a thumbnail or a control button
  static constexpr int32_t kGalleryHoverTab = 1;
  static constexpr int32_t kGalleryHoverBack = 3;
  // Control-button actions (sound and movie galleries).
  static constexpr int32_t kGalleryPrevious = 0;
  static constexpr int32_t kGalleryPlay = 1;
  static constexpr int32_t kGalleryStop = 4;
  static constexpr int32_t kGalleryNext = 5;

  static constexpr int kGalleryButtons = 8;  // [2k] lit, [2k + 1] normal: play, previous, next, stop
  // The back button's hit box (it is drawn 64x64 at 728, 528).
  static constexpr ScreenRect kGalleryBackBox = {720, 520, 784, 584};

  static constexpr int kLayerCell = 16;  // tile side in pixels
  static constexpr int kGridColumns = CScreenEffects::kGridColumns;
  static constexpr int kGridRows = CScreenEffects::kGridRows;
  static constexpr int kThumbCols = kGalleryThumbCols;
  static constexpr int kThumbRows = kGalleryThumbRows;
  static constexpr int kPageTabs = CSaveLoadScreen::kSaveLoadPages;

  // kit: the back button, the line, the frame boxes and the highlight
  // quad; work_picture: where the backgrounds are decoded; system_pack:
  // where they are read from; page_tabs: the kPageTabs tab sprites (the
  // save/load screen cuts them); navigator: the way back to the title;
  // sound: the interface sounds of the galleries.
  CGalleryKit(CInterfaceKit& kit, CImage32& work_picture, const CPackFile& system_pack, CSprite* page_tabs,
              INavigator& navigator, ISystemSoundPlayers& sound);

  // The interface sounds (the decide sound of a page tab or a replay).
  ISystemSoundPlayers& Sound() const { return sound_; }

  // A picture of system.pkd (a blank 800x608 one when it cannot be read)
  // cut into the 50 x 38 cells over textures made on first use.
  void CutGalleryBackground(CGfxDevice* device, const char* member, CDynamicTexture* textures,
                            CSprite (*cells)[kGridRows]);
  void DrawGalleryBackground(CGfxDevice* device, CSprite (*cells)[kGridRows]);
  // Thumbnail places: cell k's picture and shadow (k = 4 row + column).
  static float GalleryCellX(int cell);
  static float GalleryCellY(int cell);
  static ScreenRect GalleryCellBox(int cell);
  static ScreenRect GalleryTabBox(int tab);
  void DrawGalleryThumbnail(CGfxDevice* device, CSprite (*tiles)[kThumbRows], int cell, CSprite* shadow);
  // The back button, lit for hover kind 3.
  void DrawGalleryBackButton(CGfxDevice* device, int32_t hover_kind);
  // The crawling frame around a chosen thumbnail.
  void DrawGallerySelectionFrame(const FrameContext& frame, int cell);
  void DrawGalleryPageTabs(CGfxDevice* device, int32_t count, int32_t page, int32_t hovered);
  // The input of a thumbnail page (CG and memories galleries). Unless the
  // confirm dialog is open, the pointer is tested against the back button
  // (selection 0), the cells k below `cells` whose chooseable[k] is set
  // (selection k + 1) and the first `tabs` page tabs, in that order, each
  // hit setting the hover kind. Then a cancel, or a decide on the back
  // button, leaves for the title, and a decide on a tab turns to its page.
  // True for a decide on a thumbnail, which the gallery replays.
  bool ThumbnailPageInput(CFrameInput& input, const bool* chooseable, int cells, int32_t tabs, int32_t* page,
                          int32_t* selection, int32_t* hovered_tab, int32_t* hover_kind);
  // The control buttons of the sound and movie galleries.
  void SetupGalleryButtons();
  // Hit tests of the back button and the control buttons into hover kind
  // and action; true when one is under the pointer.
  bool HitGalleryButtons(const CFrameInput& input, int32_t* hover_kind, int32_t* action) const;
  // The back button (lit for hover kind 3), the frame behind the control
  // buttons when framed (the sound gallery's), the four buttons (lit by
  // the action).
  void DrawGalleryButtons(CGfxDevice* device, int32_t hover_kind, int32_t action, bool framed);
  // The pulsing highlight bar: the phase advances by the frame's
  // milliseconds ms (wrapping at 3.6 s).
  void DrawGalleryHighlight(CGfxDevice* device, uint32_t ms, int32_t* phase, uint32_t rgb, float x, float y, float w,
                            float h);

 private:
  CInterfaceKit& kit_;
  CImage32& work_picture_;
  const CPackFile& system_pack_;
  CSprite* page_tabs_;
  INavigator& navigator_;
  ISystemSoundPlayers& sound_;

  CSprite gallery_buttons[kGalleryButtons];
};
