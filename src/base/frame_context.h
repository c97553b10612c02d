// What one frame hands to every screen it runs: the device, the frame's
// input, the settings and the frame's times. The game object makes one
// each frame (CADV::MainProc).
#pragma once

#include <cstdint>

class CGfxDevice;
class CFrameInput;
struct SettingsBlock;

struct FrameContext {
  CGfxDevice* device;       // all drawing goes through it (null only in tests without a device)
  CFrameInput& input;       // this frame's pointer, clicks and keys; reading a press consumes it
  SettingsBlock& settings;  // the settings record (the option screen writes it)
  uint32_t ms;              // elapsed milliseconds of this frame; all animation scales by it
  uint32_t start_ms;        // the clock when the frame began (what a fixed-step clock reads all frame)
  // The clock taken between the procedure and the drawing step: during the
  // procedure still the previous frame's, during the drawing step this one's.
  uint32_t stamp;
};
