// What the areas ask of each other through the game: the story frame's
// movie, screen fade and wave; the layers' frame (device, times, clock)
// and the pause of their effects; the effect commands' and the seams'
// picture calls; the title's background and its new game; the choices'
// movie end; the story's sound players. Each call goes to the area that
// answers it, on the game object's frame state (handed in by reference,
// read at each call).
#pragma once

#include <cstdint>
#include <string>

#include "screens/rollback_screen.h"
#include "screens/story_seams.h"
#include "screens/title_screen.h"
#include "script/choices.h"
#include "script/effect_commands.h"
#include "script/layer_host.h"
#include "script/story_frame_host.h"

class CConfirmDialog;
class CFrameInput;
class CGfxDevice;
class CInterfaceKit;
class CLayerPictures;
class CMessageWindow;
class CMovieScreen;
class CSettingsStore;
class CStory;
class CSystemMenu;
class CTextCommands;
class IClock;
class IScriptSoundPlayers;

class CGameLinks final : public IStoryFrameHost,
                         public IStorySoundSource,
                         public IStorySeamHost,
                         public ITitleHost,
                         public IChoiceHost,
                         public ILayerHost,
                         public IEffectPictures {
 public:
  // The areas it links and the game object's frame state.
  struct Parts {
    CStory& story;
    CLayerPictures& pictures;
    CMovieScreen& movie;
    CSystemMenu& menu;
    CMessageWindow& window;
    CInterfaceKit& kit;
    CConfirmDialog& dialog;
    CStorySeams& seams;
    CEffectCommands& effects;
    CTextCommands& text;
    CSettingsStore& settings;
    IScriptSoundPlayers* const& script_sound;  // the pointer read at each call
    CFrameInput& input;
    CGfxDevice* const& device;
    const uint32_t& frame_ms;
    const uint32_t& frame_stamp;
    IClock& clock;  // the program's
  };
  explicit CGameLinks(const Parts& parts) : p_(parts) {}
  CGameLinks(const CGameLinks&) = delete;
  CGameLinks& operator=(const CGameLinks&) = delete;

  // The reset before a story starts from a menu (the title's new game, the
  // memories gallery's replay): the message window, the layers and the
  // load caches as a new story finds them, auto and skip off, and a black
  // frame. Without `characters` (the CG gallery's replay) the character
  // slots are only hidden: their pictures, places and load caches stay.
  void ResetNewStory(bool characters = true);

  // IStoryFrameHost
  bool MovieHoldsStory() const override;
  void ClearMovieFinished() override;
  void DrawMovieFrame(FrameContext& frame) override;
  void DrawScreenFade(CGfxDevice* device) override;
  void DrawLayerWave() override;
  ScriptCommandAreas ScriptAreas(const FrameContext& frame) override;

  // IStorySoundSource and the seams' players.
  IScriptSoundPlayers& StorySound() override { return *p_.script_sound; }
  IScriptSoundPlayers& ScriptSoundPlayers() override { return *p_.script_sound; }

  // IStorySeamHost, beside the layers' picture calls below.
  void ResetLayersForNewStory(bool characters) override { ResetNewStory(characters); }
  void EmptyPictureCaches() override;
  int CharacterAlpha(int grid) const override;

  // ITitleHost
  void ShowTitleBackground() override;
  void StartTitleStory(const std::string& script_member) override;
  void OpenTitleConfirm() override;

  // IChoiceHost
  bool MenuOpen() const override;
  void EndChoiceMovie() override;

  // ILayerHost: the frame's device, milliseconds and stamp, the program's
  // clock, the movie flag, and the pause of the effects while the system
  // menu or the confirm dialog is open or the player has hidden the
  // message window.
  CGfxDevice* LayerDevice() const override { return p_.device; }
  uint32_t LayerFrameMs() const override { return p_.frame_ms; }
  uint32_t LayerFrameStamp() const override { return p_.frame_stamp; }
  IClock& LayerClock() const override;
  bool LayerMoviePlaying() const override;
  bool LayerEffectsPaused() const override;

  // The layers' picture calls of the effects and the seams
  // (ILayerPictureCalls), and the effects' time step (IEffectPictures).
  void SetBgAlpha(int alpha) override;
  void BlankBgChannel(int channel) override;
  bool LoadBgPicture(const std::string& member, int channel) override;
  void SetChrBufferAlpha(int slot, int buffer, int alpha) override;
  void BlankChrBuffer(int slot, int buffer) override;
  bool LoadChrPicture(int slot, int buffer, const std::string& member) override;
  uint32_t EffectStep() const override;

 private:
  Parts p_;
};
