// The running story: what belongs to one story, as one object. The game
// object makes one when it is built and keeps it; the story's areas reach
// it through CADV::Story().
//
// It holds so far the story's wait state (CStoryState), its screen effects
// (CScreenEffects), its frame animation (CFrameAnimation), its
// interpreter (CInterpreter), its scene history (CSceneHistory), its sound
// (CScriptSoundState), its choices (CChoices) and its layers (CBgLayer,
// CChrLayer).
#pragma once

#include "script/bg_layer.h"
#include "script/choices.h"
#include "script/chr_layer.h"
#include "script/frame_animation.h"
#include "script/interpreter.h"
#include "script/scene_history.h"
#include "script/screen_effects.h"
#include "script/script_sound_state.h"
#include "script/story_state.h"

class CADV;
class CGalleryRecord;
class CReadText;
class CSettingsStore;
class INavigator;

class CStory {
 public:
  // adv: the game object, which the areas not yet of their own are still
  // part of.
  CStory(CADV& adv, INavigator& navigator, CSettingsStore& settings, CReadText& read_text, CGalleryRecord& gallery);
  ~CStory();
  CStory(const CStory&) = delete;
  CStory& operator=(const CStory&) = delete;

  // What the story waits for, and the flags about that wait.
  CStoryState& State() { return state_; }
  const CStoryState& State() const { return state_; }
  // The screen fade, the effect grid, the wave and the quake.
  CScreenEffects& Effects() { return effects_; }
  const CScreenEffects& Effects() const { return effects_; }
  // The frame animation of slot B and C pictures over slot A.
  CFrameAnimation& Animation() { return animation_; }
  const CFrameAnimation& Animation() const { return animation_; }
  // The script, where it stands, its variables and its branches.
  CInterpreter& Interpreter() { return interpreter_; }
  const CInterpreter& Interpreter() const { return interpreter_; }
  // The live scene record, the rollback history and the backlog.
  CSceneHistory& History() { return history_; }
  const CSceneHistory& History() const { return history_; }
  // The music, the effect channels' flags and the voice queue.
  CScriptSoundState& Sound() { return sound_; }
  const CScriptSoundState& Sound() const { return sound_; }
  // @select and @battle_select.
  CChoices& Choices() { return choices_; }
  const CChoices& Choices() const { return choices_; }
  // The background channels and their effects.
  CBgLayer& Bg() { return bg_; }
  const CBgLayer& Bg() const { return bg_; }
  // The character slots and their effects.
  CChrLayer& Chr() { return chr_; }
  const CChrLayer& Chr() const { return chr_; }

 private:
  CStoryState state_;
  CScreenEffects effects_{state_};
  CFrameAnimation animation_;
  CInterpreter interpreter_;
  CSceneHistory history_;
  CScriptSoundState sound_;
  CChoices choices_;
  CBgLayer bg_;
  CChrLayer chr_;
};
