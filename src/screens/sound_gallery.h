// The sound gallery (GameMode 12): the music tracks of the gallery
// configuration in a list over its background picture, a pulsing highlight
// on the selected track, and the previous, play, stop and next buttons.
#pragma once

#include <cstdint>

#include "base/screen.h"
#include "resources/dynamic_texture.h"
#include "resources/sprite.h"
#include "screens/gallery_kit.h"
#include "screens/gallery_tiles.h"
#include "script/screen_effects.h"

class CGalleryRecord;
class CGfxDevice;
class CInterfaceKit;
class CSettingsStore;
class IScriptSoundPlayers;

class CSoundGallery final : public IScreen {
 public:
  // gallery: the shared drawing and buttons; kit: the list's frame and
  // font; record: the track list; settings: the music level; navigator:
  // the way back to the title; music: the music player the tracks play on.
  CSoundGallery(CGalleryKit& gallery, CInterfaceKit& kit, const CGalleryRecord& record, const CSettingsStore& settings,
                INavigator& navigator, IScriptSoundPlayers& music);

  // Entering from the title: the control buttons, nothing chosen, the
  // music volume from the settings (the music playing goes on), the
  // background picture "CONFIG\SOUNDMODE.png" (textures made on device).
  void Open(CGfxDevice* device);
  void Proc(FrameContext& frame) override;
  void Flip(FrameContext& frame) override;
  // Releases the background's textures (at clean-up only).
  void ReleaseTextures();

  // The hover kind and control button under the pointer, the highlight's
  // pulse phase (ms into its 3.6 s) and the selected track.
  int32_t HoverKind() const { return sound_hover_kind; }
  int32_t Action() const { return sound_action; }
  int32_t Phase() const { return sound_phase; }
  int32_t Selection() const { return sound_selection; }

 private:
  static constexpr int kBgTextures = kGalleryBgTextures;
  static constexpr int kGridColumns = CScreenEffects::kGridColumns;
  static constexpr int kGridRows = CScreenEffects::kGridRows;

  // Opens the selected track on the music player and plays it looped (nothing while
  // music plays, or for an empty list).
  void PlaySoundModeTrack();

  CGalleryKit& gallery_;
  CInterfaceKit& kit_;
  const CGalleryRecord& record_;
  const CSettingsStore& settings_;
  INavigator& navigator_;
  IScriptSoundPlayers& music_;

  int32_t sound_hover_kind = 0;
  int32_t sound_action = 0;
  int32_t sound_phase = 0;  // ms into the highlight's 3.6 s pulse
  int32_t sound_selection = 0;
  CDynamicTexture sound_bg_textures[kBgTextures];
  CSprite sound_bg_cells[kGridColumns][kGridRows];
};
