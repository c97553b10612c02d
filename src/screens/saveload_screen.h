// The save/load screen (GameMode 3): five pages of five slots over a
// full-screen picture, one for saving and one for loading. A caller enters
// it with Enter (save or load, and the GameMode to go back to); the back
// button and cancel go back there. A save decided in the procedure is
// taken in the drawing step of the same frame (Capture), so that the
// thumbnail shows the story's layers and nothing of this screen. The slot
// files are in screens/save_slot.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/screen.h"
#include "resources/dib.h"
#include "resources/dynamic_texture.h"
#include "resources/sprite.h"
#include "screens/save_slot.h"

class CGfxDevice;
class CImage32;
class CInterfaceKit;
class CPackFile;
class CSettingsStore;
class CStory;
class INavigator;
class IQuestionBox;
class ISceneRestore;
class ISystemSoundPlayers;

class CSaveLoadScreen final : public IScreen {
 public:
  static constexpr int kSaveLoadPages = 5;
  static constexpr int kSaveLoadCells = 5;  // per page
  static constexpr int kSaveLoadPictureTextures = 15;
  static constexpr int kSaveLoadPictureCols = 50;
  static constexpr int kSaveLoadPictureRows = 38;

  // Selection values other than the cells 0..4.
  static constexpr int32_t kSaveLoadBack = -1;
  static constexpr int32_t kSaveLoadTab = -2;
  static constexpr int32_t kSaveLoadSwitch = -3;

  // kit: the interface pictures and fonts; story: the live record and the
  // layers; settings: system.dat, written when the overwrite switch
  // turns; work_picture: where the thumbnails are put together; question:
  // the overwrite question; restore: the load; system_pack: where the two
  // background pictures are read from; sound: the cancel sound.
  CSaveLoadScreen(CInterfaceKit& kit, CStory& story, CSettingsStore& settings, CImage32& work_picture,
                  const IQuestionBox& question, ISceneRestore& restore, INavigator& navigator,
                  const CPackFile& system_pack, ISystemSoundPlayers& sound);

  // The set-up, once from the game's set-up after the confirm dialog's:
  // the page tabs, the overwrite switch, the slot panel, the live record
  // cleared (version 1000), the thumbnail canvas, every slot's thumbnail
  // texture and the two background pictures cut into 16x16 cells.
  void Init(CGfxDevice* device);
  // Entering: save (1) or load (0), the GameMode to return to, GameMode 3,
  // then the slots are read again (ScanSlots on device). The page and the
  // selection stay as they were left.
  void Enter(CGfxDevice* device, uint8_t save, int32_t return_mode);
  // Mode 3's procedure (input) and drawing step (the deferred save, then
  // the screen).
  void Proc(FrameContext& frame) override;
  void Flip(FrameContext& frame) override;

  // The slot files (saveload_slots.cpp).
  // Writes the live record into the slot's data file. False when it cannot
  // be written.
  bool WriteSlot(int slot);
  // Makes the 160x120 thumbnail in the thumbnail canvas and writes it to
  // path (a game path, "SAVE\<n>.bmp"): all black with blank set, otherwise
  // reduced from screen (the 800x600 back buffer). False, writing no file,
  // when not blank and there is no screen or no canvas; a file that cannot
  // be written is logged and still counts as done.
  bool SaveThumbnail(const std::string& path, bool blank, const std::vector<uint32_t>* screen = nullptr);
  // After a write: the slot's file time and short label; valid (its
  // thumbnail texture made on device the first time). False,
  // with the log line "SYSTEM ERROR: _stat failed.->%s", when the file
  // cannot be read.
  bool StatSlot(CGfxDevice* device, int slot);
  // Reads every slot's data file and thumbnail into the slot summaries: a
  // missing file leaves its summary as it was; a refused one becomes not
  // valid (label and time kept); a good one becomes valid with the full
  // label, and its thumbnail file, when it loads and holds at least
  // 160x120 pixels, goes into its texture (made on device the first time).
  void ScanSlots(CGfxDevice* device);

  // A slot's summary as the screen shows it (0 .. kSaveSlotCount - 1).
  const SaveSlotInfo& Slot(int slot) const { return save_slots[slot]; }
  // Entered to save (else to load), and the GameMode to go back to.
  bool Saving() const { return saveload_mode != 0; }
  int32_t ReturnMode() const { return saveload_return_mode; }
  // The item last under the pointer (a cell 0..4, or the values above) and
  // the page shown (0..4).
  int32_t Selection() const { return saveload_selection; }
  int32_t Page() const { return saveload_page; }
  // The overwrite question is asked, and its choice (0 yes, 1 no).
  bool QuestionOpen() const { return saveload_question_open != 0; }
  int32_t QuestionChoice() const { return saveload_question_choice; }
  // A save waits for this frame's drawing step.
  bool CapturePending() const { return saveload_capture_pending != 0; }
  // The pointer is over the overwrite switch, and its explanation's alpha
  // (0..255).
  bool SwitchHovered() const { return saveload_switch_hovered != 0; }
  float TipAlpha() const { return saveload_tip_alpha; }
  // The page tabs 0..4 (systex2), cut by Init, drawn by the galleries too.
  CSprite* PageTabs() { return page_tab_sprites; }

 private:
  // The deferred save into slot 5 x page + selection: the story's layers
  // into the back buffer (when returning to the story), the scene ended,
  // the back buffer read, thumbnail and data file written, the slots read
  // again, and the scene begun anew on a cleared target.
  void Capture(FrameContext& frame);
  // A slot found holding a game: valid, with its thumbnail texture (made
  // on device the first time).
  void SaveSlotFound(CGfxDevice* device, SaveSlotInfo& info);

  CInterfaceKit& kit_;
  CStory& story_;
  CSettingsStore& settings_;
  CImage32& work_picture_;
  const IQuestionBox& question_;
  ISceneRestore& restore_;
  INavigator& navigator_;
  const CPackFile& system_pack_;
  ISystemSoundPlayers& sound_;

  uint8_t saveload_mode = 0;             // 1 save, 0 load (set on entry)
  int32_t saveload_return_mode = 0;      // GameMode to go back to (set on entry)
  int32_t saveload_selection = 0;        // item last under the pointer (cell, or the values above)
  int32_t saveload_page = 0;             // 0..4
  int32_t saveload_hovered_tab = 0;      // tab under the pointer this frame, or -1
  uint8_t saveload_capture_pending = 0;  // a save waits for this frame's drawing step
  uint8_t saveload_question_open = 0;    // "overwrite?" is asked
  int32_t saveload_question_choice = 0;  // 0 yes, 1 no; kept between questions
  uint8_t saveload_switch_hovered = 0;   // the pointer is over the overwrite switch this frame
  float saveload_tip_alpha = 0;          // 0..255, the switch's explanation

  SaveSlotInfo save_slots[kSaveSlotRecords];
  CDIB thumbnail_canvas;  // 160x120: the thumbnail being made or read
  // The load picture's cells, then the save picture's, 256 to a texture.
  CDynamicTexture saveload_textures[kSaveLoadPictureTextures];
  // [0] "CONFIG\load.png", [1] "CONFIG\save.png"; [picture][column][row].
  CSprite saveload_cells[2][kSaveLoadPictureCols][kSaveLoadPictureRows];
  CSprite overwrite_switch[2];  // off, on (interface texture)
  CSprite slot_panel;           // untextured, alpha 128
  CSprite thumbnail_sprite;     // a slot's thumbnail texels, 160x120
  CSprite page_tab_sprites[kSaveLoadPages];
};
