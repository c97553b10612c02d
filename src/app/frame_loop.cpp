/*
 * Takes one drawing device from creation to shutdown and steps the client once per Frame call.
 * CreateDevice picks a device and hands it to AdoptDevice; until that has succeeded, created_
 * keeps the other steps from doing anything. ResetDevice and ToggleWindowMode both mark the client
 * not ready and release its objects before touching the device, then rebuild them. Quit and
 * mode-switch requests raised in the client's frame wait until the picture has been presented.
 */
#include "app/frame_loop.h"

#include <string>
#include <utility>

#include "base/input_devices.h"
#include "base/log.h"
#include "platform/message_box.h"
#include "platform/platform_clock.h"
#include "platform/platform_window.h"
#include "platform/sjis_literal.h"
#include "resources/sprite.h"

// With these blend factors a source alpha of 128 gives about half source and half of what lies
// below.
void SetFixedRenderState(CGfxDevice* device) {
  device->SetRenderState(GfxState::AlphaBlendEnable, 1);
  device->SetRenderState(GfxState::SrcBlend, kBlendSrcAlpha);
  device->SetRenderState(GfxState::DestBlend, kBlendInvSrcAlpha);
  device->SetRenderState(GfxState::AlphaTestEnable, 0);
  device->SetTextureStageState(GfxStageState::ColorOp, kTopModulate);
  device->SetTextureStageState(GfxStageState::AlphaOp, kTopModulate);
  device->SetRenderState(GfxState::Lighting, 0);
  device->SetRenderState(GfxState::CullMode, kCullNone);
  device->SetRenderState(GfxState::FogEnable, 0);
}

CFrameLoop::CFrameLoop(IFrameClient& client, CInputDevices& input, IClock& clock)
    : client_(client), input_(input), clock_(clock) {}

CFrameLoop::~CFrameLoop() { Cleanup(); }

bool CFrameLoop::CreateDevice(IPlatformWindow* new_window, bool new_windowed) {
  std::string error;
  std::unique_ptr<CGfxDevice> made;
  // The cast also yields null for a null window, which therefore gets the offscreen device.
  if (auto* sdl_window = dynamic_cast<CSdlWindow*>(new_window))
    made = CreateWindowGfxDevice(sdl_window, clock_, &error);
  else
    made = CreateOffscreenGfxDevice(&error);
  if (!made) {
    LogMessage(0, "drawing device: " + error);
    ShowMessageBox("", SJIS("DirectXデバイスの作成に失敗しました"));
    return false;
  }
  LogMessage(0, "drawing device: " + made->Description());
  return AdoptDevice(std::move(made), new_window, new_windowed);
}

bool CFrameLoop::AdoptDevice(std::unique_ptr<CGfxDevice> new_device, IPlatformWindow* new_window,
                            bool new_windowed) {
  // Refused before the old device is touched, so a null argument leaves a running device in place.
  if (!new_device) return false;
  if (created_) Cleanup();
  device_ = std::move(new_device);
  window_ = new_window;
  windowed_ = new_windowed;
  // windowed_ must hold the mode really reached, because ToggleWindowMode works out its target
  // from it.
  if (window_ != nullptr && !windowed_ && !window_->SetFullscreen(true)) {
    LogMessage(0, "window mode: full screen cannot be entered; starting in a window");
    windowed_ = true;
  }
  SetFixedRenderState(device_.get());
  created_ = true;
  quit_request_ = false;
  frame_count_ = 0;
  // Without this the first frame's elapsed time would count from an old stamp or from 0.
  last_frame_time_ = clock_.NowMs();
  client_.CreateDeviceObjects(device_.get());
  return true;
}

void CFrameLoop::Initialize() {
  // A call made before the device exists leaves the flag set, so Initialize can be called again
  // later.
  if (!not_initialised_ || !created_) return;
  not_initialised_ = false;
  client_.Init(device_.get());
}

int CFrameLoop::Frame() {
  if (!created_) return -1;
  ++frame_count_;
  const uint32_t now = clock_.NowMs();
  // Unsigned subtraction survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 gives 32.
  const uint32_t elapsed = now - last_frame_time_;
  // Stored ahead of the early returns, so time spent with a lost device does not pile up in one
  // later frame.
  last_frame_time_ = now;

  // Input is polled also in frames that are skipped below.
  input_.UpdateKeyboard();
  input_.UpdateMouse();

  switch (device_->TestCooperativeLevel()) {
    case GfxCoopLevel::kLost:
      return 0;
    case GfxCoopLevel::kNeedsReset:
      ResetDevice();
      return 0;
    case GfxCoopLevel::kOk:
      break;
  }

  bool switch_mode = false;
  // A failed clear skips the client's frame and leaves switch_mode false; the hook and Present
  // still run.
  if (device_->Clear(true, 0xFF000000u, true, 1.0f)) {
    device_->BeginScene();
    switch_mode = client_.Frame(elapsed, now) == 1;
    device_->EndScene();
  }
  if (after_scene_) after_scene_(frame_count_);

  if (!device_->Present()) ResetDevice();
  if (switch_mode) ToggleWindowMode();
  // Cleanup leaves window_ set, so the quit can still be posted through it.
  if (quit_request_) {
    Cleanup();
    if (window_ != nullptr) window_->PostQuit(0);
  }
  clock_.SleepMs(0);
  return 0;
}

void CFrameLoop::ResetDevice() {
  if (!created_) return;
  client_.SetReady(false);
  client_.ReleaseDeviceObjects();
  if (!device_->Reset()) return;  // retried by the next frame's level test; no game work meanwhile
  client_.CreateDeviceObjects(device_.get());
  SetFixedRenderState(device_.get());
  client_.SetReady(true);
}

bool CFrameLoop::ToggleWindowMode() {
  if (!created_) return false;
  client_.SetReady(false);
  client_.ReleaseDeviceObjects();
  // From a window, to_window is false and SetFullscreen gets true.
  const bool to_window = !windowed_;
  if (window_ != nullptr && !window_->SetFullscreen(!to_window)) {
    LogMessage(0, to_window ? "window mode: the window cannot be restored"
                            : "window mode: full screen cannot be entered");
    // The device was not reset on this path, so only the client's objects need making again.
    client_.CreateDeviceObjects(device_.get());
    client_.SetReady(true);
    return false;
  }
  windowed_ = to_window;
  // The result is not tested here: a failed reset leaves the device
  // needing one, and the next frame retries it in the new mode.
  device_->Reset();
  SetFixedRenderState(device_.get());
  client_.CreateDeviceObjects(device_.get());
  client_.SetReady(true);
  return true;
}

bool CFrameLoop::Cleanup() {
  // Lets the destructor run after a quit has already cleaned up.
  if (!created_) return true;
  client_.ReleaseBeforeShutdown();
  // Every texture still held (system textures, layers, ...) is released
  // with the device, while its context exists; their holders' own
  // releases later do nothing.
  device_->Shutdown();
  device_.reset();
  created_ = false;
  return true;
}
