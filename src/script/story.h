// The running story: what belongs to one story, as one object. The game
// object makes one when it is built and keeps it; the story's areas reach
// it through CADV::Story().
//
// It holds so far the story's wait state (CStoryState), the state of its
// screen effects (CScreenEffects) and its layers (CBgLayer, CChrLayer).
#pragma once

#include "script/bg_layer.h"
#include "script/chr_layer.h"
#include "script/screen_effects.h"
#include "script/story_state.h"

class CADV;

class CStory {
 public:
  explicit CStory(CADV& adv);
  ~CStory();
  CStory(const CStory&) = delete;
  CStory& operator=(const CStory&) = delete;

  // What the story waits for, and the flags about that wait.
  CStoryState& State() { return state_; }
  const CStoryState& State() const { return state_; }
  // The screen fade, the effect grid, the wave and the quake.
  CScreenEffects& Effects() { return effects_; }
  const CScreenEffects& Effects() const { return effects_; }
  // The background channels and their effects.
  CBgLayer& Bg() { return bg_; }
  const CBgLayer& Bg() const { return bg_; }
  // The character slots and their effects.
  CChrLayer& Chr() { return chr_; }
  const CChrLayer& Chr() const { return chr_; }

 private:
  CStoryState state_;
  CScreenEffects effects_;
  CBgLayer bg_;
  CChrLayer chr_;
};
