// The screen-effect and animation commands of the command table
// (effect_commands.cpp, anime_commands.cpp) and the screen fade's step of
// the story frame (screen_fade.cpp).
//
// The effect commands set up the quake, the screen fade or the effect
// grid, start the effect wait (ScriptState 4 and the effect-busy flag)
// and return to the frame; the story frame's drawing step draws them over
// the whole scene and ends them, the background layer moves the quake. A
// duration of 0 or less ends its effect in the drawing step of the same
// frame.
//
// Screen fade kinds and their units per duration:
//   white in 0, white out 1 (255), black in 2, black out 3 (256),
//   wipe in 4, wipe out 5 (755 grid units), page in 6, page out 7 (1135).
// While a white-in, black-in or wipe-in runs the interpreter does not
// run at all. An out fade keeps the screen covered until an in fade.
//
// The animation commands drive the story's frame animation
// (Story().Animation(), frame_animation.h); the story frame's procedure
// steps it on the frame stamp, the character layer draws the current
// pattern over slot A. The commands that start it take the frame's time.
#pragma once

#include <cstdint>
#include <string>

#include "script/layer_host.h"
#include "script/script_command.h"

class CGfxDevice;
class CInterfaceKit;
class CMessageWindow;
class CStory;
class CStoryFrame;

// The layers' pictures the effect and animation commands load and show.
class IEffectPictures : public ILayerPictureCalls {
 public:
  // The time step of a layer effect this frame.
  virtual uint32_t EffectStep() const = 0;

 protected:
  ~IEffectPictures() = default;
};

class CEffectCommands {
 public:
  CEffectCommands(CStory& story, CInterfaceKit& kit, CMessageWindow& window, CStoryFrame& story_frame,
                  IEffectPictures& pictures);
  CEffectCommands(const CEffectCommands&) = delete;
  CEffectCommands& operator=(const CEffectCommands&) = delete;

  ScriptNext EffectQuakeCommand(std::string& token);     // @effect_quake ver or hor,duration
  ScriptNext EffectWhiteOutCommand(std::string& token);  // @effect_white_out duration
  ScriptNext EffectWhiteInCommand(std::string& token);   // @effect_white_in duration
  ScriptNext EffectBlackOutCommand(std::string& token);  // @effect_black_out duration
  ScriptNext EffectBlackInCommand(std::string& token);   // @effect_black_in duration
  ScriptNext EffectWipeOutCommand(std::string& token);   // @effect_wipe3_out duration
  ScriptNext EffectWipeInCommand(std::string& token);    // @effect_wipe3_in duration
  ScriptNext EffectPageOutCommand(std::string& token);   // @effect_page_out duration
  ScriptNext EffectPageInCommand(std::string& token);    // @effect_page_in duration

  ScriptNext AnimeInitCommand(std::string& token);                    // @anime_init
  ScriptNext AnimeSetCommand(std::string& token);                     // @anime_set number,pattern,wait
  ScriptNext AnimeStartCommand(std::string& token, uint32_t now_ms);  // @anime_start
  ScriptNext AnimePauseCommand(std::string& token);                   // @anime_pause
  ScriptNext AnimePlayCommand(std::string& token, uint32_t now_ms);   // @anime_play
  ScriptNext AnimeStopCommand(std::string& token);                    // @anime_stop
  ScriptNext AnimeLoadCommand(std::string& token);                    // @anime_load number,file

  // No screen fade, grid effect, quake or animation, and no effect wait:
  // the state a new story and a restored scene begin from. The frame
  // table's entries stay (a script sets them before it starts one).
  void ClearScreenEffects();
  // The screen fade of the story frame's drawing step (while it is on; the
  // story's screen effects draw it); an out wipe or page turn that has
  // ended leaves a blank scene under its black-out.
  void UpdateScreenFade(CGfxDevice* device);

 private:
  // The fades of kinds 0 to 3: value 0 rising by units / duration per ms.
  ScriptNext StartScreenFade(int32_t kind, float units);
  // The grid effects of kinds 4 to 7 (the argument is read here).
  ScriptNext StartGridEffect(int32_t kind);

  CStory& story_;
  CInterfaceKit& kit_;
  CMessageWindow& window_;
  CStoryFrame& story_frame_;
  IEffectPictures& pictures_;
};
