// What the story frame asks of the game around it for the parts of the
// scene that are not areas of the story: the movie shown on the story's
// layers, the screen fade and the layers' wave.
#pragma once

#include "script/script_command.h"

class CGfxDevice;
struct FrameContext;

class IStoryFrameHost {
 public:
  virtual ~IStoryFrameHost() = default;
  // A movie is shown and has not finished: it holds the story.
  virtual bool MovieHoldsStory() const = 0;
  // The finished flag of the last movie cleared: the story goes on.
  virtual void ClearMovieFinished() = 0;
  // The movie's frame between the background and the character layer, on
  // the frame's device and input.
  virtual void DrawMovieFrame(FrameContext& frame) = 0;
  // The screen fade of the drawing step (while it is on) on the device.
  virtual void DrawScreenFade(CGfxDevice* device) = 0;
  // The wave over the background and character layers (while one is on).
  virtual void DrawLayerWave() = 0;
  // What the command table's rows run on in this frame.
  virtual ScriptCommandAreas ScriptAreas(const FrameContext& frame) = 0;
};
