// The title screen (GameMode 6): the title picture with a column of seven
// menu items. Its frame both draws and reads the input (the title has no
// procedure); it starts a new story, leads to the other screens or asks
// whether to quit.
//
// Sub-states: 0..19 the entry frame (act as 20), 20 starts the title
// music, 21 the menu, 22 the new game's fade-out, 30 / 40 / 60 enter the
// CG, memories and sound galleries (50 the movie gallery, which no menu
// item leads to). The galleries come back with 20; the option and
// save/load screens come back to 21 as they left it.
#pragma once

#include <cstdint>
#include <string>

#include "base/screen.h"
#include "resources/interface_kit.h"
#include "resources/sprite.h"

class CImage32;
class CPackFile;
class CStory;
class INavigator;
class IScriptSoundPlayers;
class ISystemSoundPlayers;

// What the title asks of the game around it.
class ITitleHost {
 public:
  virtual ~ITitleHost() = default;
  // The title's background: blank on channel 1, the title picture on
  // channel 0 and shown, the fade quad opaque.
  virtual void ShowTitleBackground() = 0;
  // The new game: a story from the script member's start.
  virtual void StartTitleStory(const std::string& script_member) = 0;
  // The confirm dialog with its kind as it is set.
  virtual void OpenTitleConfirm() = 0;
};

class CTitleScreen final : public IScreen {
 public:
  static constexpr int kTitleItems = 7;
  static constexpr int kTitleItemCols = 16;
  static constexpr int kTitleItemRows = 3;
  // The items and the timed choice's panel take 864 tiles: the first four
  // title textures. The others are never drawn and not made.
  static constexpr int kTitleTiles =
      kTitleItems * kTitleItemCols * kTitleItemRows + CInterfaceKit::kBattlePanelCols * CInterfaceKit::kBattlePanelRows;
  static constexpr int kTitleTexturesInUse = (kTitleTiles + 255) / 256;
  // The channels the title stops and the return to the title fades: the
  // first eight effect and voice channels.
  static constexpr int kTitleChannels = 8;

  // kit: the title textures, the fade quad and the timed choice's panel
  // tiles; work_picture: the set-up decodes the item pictures into it from
  // system_pack; sound: the music and the effect channels the title
  // starts and stops; system_sound: the interface sounds it loads and the
  // decide sound.
  CTitleScreen(CInterfaceKit& kit, CImage32& work_picture, const CPackFile& system_pack, CStory& story,
               INavigator& navigator, ITitleHost& host, IScriptSoundPlayers& sound, ISystemSoundPlayers& system_sound);
  CTitleScreen(const CTitleScreen&) = delete;
  CTitleScreen& operator=(const CTitleScreen&) = delete;

  // Prepares the title: cuts the menu items and the timed-choice panel into
  // the title textures, stops the music and effects, loads the title
  // background and the seven interface sounds; sub-state 0. The game's
  // set-up runs it once; the return to the title again.
  void Init();
  // The title's frame: it draws and also reads the input.
  void Flip(FrameContext& frame) override;

  // The next frame starts at the music step (sub-state 20): the way back
  // from the galleries and from a running story.
  void EnterAtMusicStep() { title_state = kTitleMusicStep; }
  // What a gallery's menu item does (kModeCgGallery, kModeMemories,
  // kModeSoundGallery; also kModeMovieGallery, which no item leads to):
  // the next frame enters the gallery.
  void SelectGallery(int32_t gallery_mode);

  // The sub-state and the item last under the pointer (0..6; it outlives
  // visits elsewhere).
  int32_t State() const { return title_state; }
  int32_t Hover() const { return title_hover; }
  // Tile (col, row) of item i's picture (the movie gallery draws item 2's
  // as its heading).
  CSprite& ItemTile(int item, int col, int row) { return title_item_sprites[item][col][row]; }

 private:
  enum TitleState : int32_t {
    kTitleMusicStep = 20,
    kTitleMenu = 21,
    kTitleNewGame = 22,
    kTitleCgGallery = 30,
    kTitleMemories = 40,
    kTitleMovieGallery = 50,  // no menu item leads here
    kTitleSoundGallery = 60,
  };

  // Steps of the title's frame.
  void DrawTitleItems(CGfxDevice* device);
  void StartTitleMusic();
  void TitleMenuFrame(FrameContext& frame);

  CInterfaceKit& kit_;
  CImage32& work_picture_;
  const CPackFile& system_pack_;
  CStory& story_;
  INavigator& navigator_;
  ITitleHost& host_;
  IScriptSoundPlayers& sound_;
  ISystemSoundPlayers& system_sound_;

  int32_t title_state = 0;     // the title screen's sub-state
  int32_t title_hover = 0;     // the item last under the pointer, 0..6; outlives visits elsewhere
  float title_fade_timer = 0;  // the new game's fade-out, 0 to past 256 in 500 ms
  // Item i's picture in 16x16 tiles: [item][column][row].
  CSprite title_item_sprites[kTitleItems][kTitleItemCols][kTitleItemRows];
};
