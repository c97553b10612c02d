// The running story: what belongs to one story, as one object. The game
// object makes one when it is built and keeps it; the story's areas reach
// it through CADV::Story().
//
// It holds so far the story's wait state (CStoryState) and the state of
// its screen effects (CScreenEffects).
#pragma once

#include "script/screen_effects.h"
#include "script/story_state.h"

class CStory {
 public:
  CStory();
  ~CStory();
  CStory(const CStory&) = delete;
  CStory& operator=(const CStory&) = delete;

  // What the story waits for, and the flags about that wait.
  CStoryState& State() { return state_; }
  const CStoryState& State() const { return state_; }
  // The screen fade, the effect grid, the wave and the quake.
  CScreenEffects& Effects() { return effects_; }
  const CScreenEffects& Effects() const { return effects_; }

 private:
  CStoryState state_;
  CScreenEffects effects_{state_};
};
