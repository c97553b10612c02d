// The option screen (GameMode 4): the settings on two pages chosen with
// tabs, page 0 the window mode, the text and the automatic modes, page 1
// the volume levels. A decided button writes its value into the settings
// at once; the text style, the volumes and the window mode take effect at
// once too. Leaving by cancel or the back button writes system.dat.
#pragma once

#include <cstdint>

#include "base/screen.h"
#include "base/screen_rect.h"
#include "resources/dynamic_texture.h"
#include "resources/sprite.h"

class CFrameInput;
class CGfxDevice;
class CInterfaceKit;
class CMessageWindow;
class CPackFile;
class CSettingsStore;
class INavigator;
class IProgramRequests;
class ISoundLevels;
class ISystemSoundPlayers;
struct SettingsBlock;

class COptionScreen final : public IScreen {
 public:
  // program: the live window mode and the switch at the end of the frame;
  // system_pack: where the background picture is read from; sound: the
  // decide and cancel sounds; levels: the volume changes of page one.
  COptionScreen(CInterfaceKit& kit, CSettingsStore& settings, CMessageWindow& window, INavigator& navigator,
                IProgramRequests& program, const CPackFile& system_pack, ISystemSoundPlayers& sound,
                ISoundLevels& levels);
  COptionScreen(const COptionScreen&) = delete;
  COptionScreen& operator=(const COptionScreen&) = delete;

  // The set-up, once from the game's after the dialog's: the rounded
  // boxes' sprites, the tab labels and CONFIG\OPTION.png in 16x16 cells
  // (black where the picture is missing or does not reach).
  void Init(CGfxDevice* device);
  // Shows the screen with the page it was left on; it goes back to
  // return_mode.
  void Enter(int32_t return_mode);

  // Mode 4's procedure (the pointer, the keys, the decision) and drawing
  // step.
  void Proc(FrameContext& frame) override;
  void Flip(FrameContext& frame) override;

  // The GameMode it goes back to, the page shown, and the button last
  // under the pointer: its row this frame (-1: none) and its column (0
  // after a tab, -1 after the back button; it stays when the pointer
  // leaves).
  int32_t ReturnMode() const { return option_return_mode; }
  int32_t Page() const { return option_page; }
  int32_t HoveredRow() const { return option_hovered_row; }
  int32_t HoveredColumn() const { return option_hovered_column; }

  static constexpr int kOptionPictureTextures = 8;
  static constexpr int kOptionPictureCols = 50;
  static constexpr int kOptionPictureRows = 38;

 private:
  // The steps of Proc: what the pointer box touches (a tab, the back
  // button, or the first button of the page's rows), true with a target;
  // the way back; a decided button's value on page 0 and on page 1.
  bool TouchTargets(const CFrameInput& input, bool& tab_touched);
  void Leave(CFrameInput& input);
  void DecidePageZero(SettingsBlock& settings, int column);
  void DecidePageOne(SettingsBlock& settings, int column);

  CInterfaceKit& kit_;
  CSettingsStore& settings_;
  CMessageWindow& window_;
  INavigator& navigator_;
  IProgramRequests& program_;
  const CPackFile& system_pack_;
  ISystemSoundPlayers& sound_;
  ISoundLevels& levels_;

  int32_t option_return_mode = 0;   // GameMode to go back to
  int32_t option_page = 0;          // 0 or 1; kept between visits
  int32_t option_hovered_tab = 0;   // the tab touched this frame (valid with a touch)
  int32_t option_hovered_row = -1;  // the button's row under the pointer this frame, or -1
  // The button's column: 0 when a tab is touched, -1 when the back button
  // is (with the row -1, the back button is lit and a decide key leaves);
  // otherwise it keeps its last value.
  int32_t option_hovered_column = 0;
  ScreenRect option_hovered_rect = {};  // hit rectangle of the hovered button
  CDynamicTexture option_textures[kOptionPictureTextures];
  CSprite option_cells[kOptionPictureCols][kOptionPictureRows];
  CSprite option_tab_labels[2];  // 16x96 from the interface texture
};
