// What the frame loop (app/frame_loop.h) asks of the game it runs. The
// loop owns the drawing device and the window; the game answers to the
// loop only through IProgramRequests (base/navigator.h).
#pragma once

#include <cstdint>

class CGfxDevice;

class IFrameClient {
 public:
  virtual ~IFrameClient() = default;
  // The one-time set-up with the device, after it was made.
  virtual void Init(CGfxDevice* device) = 0;
  // One frame, between BeginScene and EndScene, begun on the clock at
  // start_ms, elapsed_ms after the one before: 1 when the window mode is
  // to be switched at the end of the frame, -1 when the frame did no game
  // work, 0 otherwise.
  virtual int Frame(uint32_t elapsed_ms, uint32_t start_ms) = 0;
  // The game's objects that live in the device (the fonts): made on the
  // device after it is taken, reset or switched, released before.
  virtual void CreateDeviceObjects(CGfxDevice* device) = 0;
  virtual void ReleaseDeviceObjects() = 0;
  // While not ready (a device reset, a window-mode switch) frames do no
  // game work.
  virtual void SetReady(bool ready) = 0;
  // Before the device goes: the device objects, the galleries' textures
  // and a movie still playing are released, and the device is forgotten.
  virtual void ReleaseBeforeShutdown() = 0;
  // The window mode switches at the end of this frame.
  virtual void SwitchWindowAtFrameEnd() = 0;
};
