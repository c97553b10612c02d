// The running story: what belongs to one story, as one object. The game
// object makes one when it is built and keeps it; the story's areas reach
// it through CADV::Story().
//
// It holds so far the story's wait state (CStoryState), its screen effects
// (CScreenEffects) and its frame animation (CFrameAnimation).
#pragma once

#include "script/frame_animation.h"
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
  // The frame animation of slot B and C pictures over slot A.
  CFrameAnimation& Animation() { return animation_; }
  const CFrameAnimation& Animation() const { return animation_; }

 private:
  CStoryState state_;
  CScreenEffects effects_{state_};
  CFrameAnimation animation_;
};
