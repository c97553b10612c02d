// What the story's background and character layers are handed: the game's
// side of the frame they run in (ILayerHost), the layers' pictures, and
// the parts of the story and of the game they read and write
// (LayerParts); and how far a layer effect goes in one frame.
#pragma once

#include <cstdint>

#include "base/settings.h"
#include "script/story_state.h"

class CFrameAnimation;
class CGalleryRecord;
class CGfxDevice;
class CInterpreter;
class CLayerPictures;
class CScreenEffects;
class CSceneHistory;
class IClock;
class INavigator;

// What the layers still ask of the game that runs them.
class ILayerHost {
 public:
  virtual ~ILayerHost() = default;
  // The device the layers draw on (null in tests without one).
  virtual CGfxDevice* LayerDevice() const = 0;
  // The elapsed milliseconds of this frame, and the clock time taken
  // between the frame's procedure and its drawing step (the moves run on
  // it).
  virtual uint32_t LayerFrameMs() const = 0;
  virtual uint32_t LayerFrameStamp() const = 0;
  // The clock the picture loads stamp their times on and the slides
  // start on.
  virtual IClock& LayerClock() const = 0;
  // A movie is shown: the background neither draws nor advances.
  virtual bool LayerMoviePlaying() const = 0;
  // The cross-fade and the slide stand still while the system menu or a
  // confirm dialog is open or the player has hidden the message window.
  virtual bool LayerEffectsPaused() const = 0;
};

// The parts a layer works with.
struct LayerParts {
  ILayerHost& host;
  CLayerPictures& pictures;
  const INavigator& navigator;
  CStoryState& state;
  CScreenEffects& effects;
  CSceneHistory& history;
  CInterpreter& interpreter;
  const CFrameAnimation& animation;
  CGalleryRecord& gallery;
  const SettingsBlock& settings;
};

// The time step of a layer effect this frame: the frame milliseconds,
// twice that at effect speed 1; the plain milliseconds while the ending
// runs.
inline uint32_t LayerEffectStep(const CStoryState& state, const SettingsBlock& settings, uint32_t frame_ms) {
  if (!state.Ending() && settings.effect_speed == 1) return frame_ms * 2;
  return frame_ms;
}

// True when layer effects finish at their next update: the skip key is
// held or the effect speed is 2, and the ending does not run.
inline bool LayerEffectsFinishNow(const CStoryState& state, const SettingsBlock& settings) {
  return !state.Ending() && (state.SkipKey() || settings.effect_speed == 2);
}
