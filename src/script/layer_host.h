// What the story's background and character layers are handed: the game's
// side of the frame they run in (ILayerHost), the layers' pictures, and
// the parts of the story and of the game they read and write
// (LayerParts); and how far a layer effect goes in one frame.
#pragma once

#include <cstdint>
#include <string>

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

// The layers' picture calls the areas around them make (the effect
// commands, the story seams): the loads on the program's clock; emptying a
// character buffer also forgets its name in the live scene record.
class ILayerPictureCalls {
 public:
  // Every cell of background channel 0 to alpha 255, of channel 1 to alpha.
  virtual void SetBgAlpha(int alpha) = 0;
  // Every texel of a background channel becomes 0.
  virtual void BlankBgChannel(int channel) = 0;
  // A PNG member into a background channel; false when it cannot be decoded.
  virtual bool LoadBgPicture(const std::string& member, int channel) = 0;
  // alpha on the slot buffer's picture cells, alpha / 2 on its silhouette.
  virtual void SetChrBufferAlpha(int slot, int buffer, int alpha) = 0;
  // Every texel of the slot buffer becomes 0.
  virtual void BlankChrBuffer(int slot, int buffer) = 0;
  // A chr.pkd member into the slot buffer; true when the buffer holds it.
  virtual bool LoadChrPicture(int slot, int buffer, const std::string& member) = 0;

 protected:
  ~ILayerPictureCalls() = default;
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
