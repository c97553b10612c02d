// The drawing device's owner and the frame driver. It runs one frame of
// the game it is given (an IFrameClient, app/frame_client.h) each time the
// message loop finds no message waiting: it measures the elapsed
// milliseconds, polls the input, handles a lost device, clears, lets the
// game dispatch the frame inside the scene, presents, and carries out the
// window-mode switch and the quit request the game raised. The game asks
// for those through IProgramRequests, which the loop implements. Both are
// held by the program (app/program.h).
//
// Frames are paced by presenting: the window's swap waits for the display,
// and where it does not (no swap interval, a driver that ignores it, a
// hidden window) the platform holds the loop at the display's refresh rate,
// 60 Hz when that is unknown. The offscreen device presents at once, so a
// fixed-step run goes as fast as it can.
// Time comes from the program's clock and the input from the program's
// input devices, both given at construction.
//
// Shutdown order: Cleanup releases the device objects of the game,
// then shuts the device down (every texture still held elsewhere becomes
// released) while its context still exists; the window goes after that.
// A texture holder released later does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/frame_client.h"
#include "base/navigator.h"
#include "platform/gfx_device.h"

class CInputDevices;
class IClock;
class IPlatformWindow;

// The render state the game relies on, set after creation, after every
// reset and after every window-mode switch: alpha blending on with source
// alpha over inverse source alpha, no alpha test, stage 0 colour and alpha
// modulated by the vertex colour, no lighting, no culling, no fog.
void SetFixedRenderState(CGfxDevice* device);

class CFrameLoop : public IProgramRequests {
 public:
  CFrameLoop(IFrameClient& client, CInputDevices& input, IClock& clock);
  ~CFrameLoop() override;
  CFrameLoop(const CFrameLoop&) = delete;
  CFrameLoop& operator=(const CFrameLoop&) = delete;

  // Creates the device for the window: the SDL window's own device, or the
  // offscreen device for any other window (headless runs). windowed false
  // starts in full screen. On failure a message box, then false.
  bool CreateDevice(IPlatformWindow* window, bool windowed);
  // The second half of CreateDevice with a device made elsewhere (tests).
  bool AdoptDevice(std::unique_ptr<CGfxDevice> new_device, IPlatformWindow* new_window, bool new_windowed);
  // Runs the game's set-up once; later calls do nothing.
  void Initialize();
  // One frame: -1 when there is no device (before creation, after
  // clean-up), otherwise 0.
  int Frame();
  // Switches between a window and full screen.
  bool ToggleWindowMode();
  // Brings a lost device back (after it needs a reset or presenting failed).
  void ResetDevice();
  // Releases the device objects and the device; always true. A second
  // clean-up does nothing.
  bool Cleanup();

  CGfxDevice* GetDevice() const { return device_.get(); }
  IPlatformWindow* GetWindow() const { return window_; }
  // From device creation until clean-up.
  bool Created() const { return created_; }
  // The game asked to end: the program ends after this frame.
  bool QuitRequested() const { return quit_request_; }
  // Frames run since creation (Frame calls that returned 0).
  uint64_t FrameCount() const { return frame_count_; }
  // Called in every frame that reached the scene step, after EndScene and
  // before presenting, with the frame's number (1 for the first frame):
  // the back buffer then holds the frame's picture (the runner's shots).
  void SetAfterSceneHook(std::function<void(uint64_t frame)> hook) { after_scene_ = std::move(hook); }

  // What the game asks: the quit request, the window-mode switch at the end
  // of the frame, the live mode, the window.
  void RequestQuit() override { quit_request_ = true; }
  void RequestWindowSwitch() override { client_.SwitchWindowAtFrameEnd(); }
  bool Windowed() const override { return windowed_; }
  IPlatformWindow* Window() const override { return window_; }

 private:
  IFrameClient& client_;
  CInputDevices& input_;
  IClock& clock_;
  bool created_ = false;    // from device creation until clean-up
  bool windowed_ = true;    // the live mode (read by the game and the option screen)
  std::unique_ptr<CGfxDevice> device_;
  IPlatformWindow* window_ = nullptr;
  bool not_initialised_ = true;
  uint32_t last_frame_time_ = 0;
  bool quit_request_ = false;  // raised by the game; ends the program after this frame
  uint64_t frame_count_ = 0;
  std::function<void(uint64_t)> after_scene_;
};
