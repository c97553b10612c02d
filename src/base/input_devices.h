// The keyboard and the mouse as the screens ask for them: held (as of the
// last poll), newly pressed (reported once), and the wheel. Owned by the
// program; polled once a frame by the frame loop, keyboard first; queried
// by every screen. The
// pointer position does not come from here (the frame reads the window's).
//
// Keys are the scan codes of platform/platform_input.h (kDik*). A key or
// button that goes down in a poll sets its pressed latch; the latch stays
// set until a query reports it (IsKeyPressed, IsMouseButtonPressed) or the
// key is released, so a press nobody asked about before the release is
// forgotten. A failed poll (the window in the background) keeps the state
// and the latches of the last successful one.
//
// Alt+Enter (Enter going down while either Alt is held) is the window-mode
// switch: it is latched once per press of Enter for TakeWindowSwitch and
// the Enter press itself is consumed, so it never also decides.
#pragma once

#include <cstdint>

#include "platform/platform_input.h"

class CInputDevices {
 public:
  // Polls left before a new wheel latch may be set after a report.
  static constexpr int32_t kWheelCoolDown = 5;
  // Wheel movements of this many units or less in one poll are ignored.
  static constexpr int32_t kWheelThreshold = 15;

  CInputDevices() = default;
  ~CInputDevices() { Shutdown(); }
  CInputDevices(const CInputDevices&) = delete;
  CInputDevices& operator=(const CInputDevices&) = delete;

  // Takes the source the polls read (not owned; it must outlive its use
  // or be dropped with Shutdown). False for a null source: every query
  // then reports nothing.
  bool Initialize(IInputSource* source);
  // One poll each; the frame calls them in this order.
  void UpdateKeyboard();
  void UpdateMouse();

  // Held as of the last poll; consumes nothing.
  bool IsKeyDown(uint8_t code) const { return key_held_[code] != 0; }
  // The pressed latch, cleared by this call.
  bool IsKeyPressed(uint8_t code);
  // button 0 left, 1 right, 2 middle; any other number reports nothing.
  bool IsMouseButtonDown(int button) const;
  bool IsMouseButtonPressed(int button);
  // +1 for a latched turn forward, -1 back, else 0. A report clears both
  // latches and starts the cool-down.
  int GetWheel();
  // Clears both wheel latches; the cool-down is left as it is.
  void ClearWheel();
  // Alt+Enter latched since the last call (see above).
  bool TakeWindowSwitch();

  // The window became active again. The sources need no acquiring; kept
  // for the window procedure's duty.
  void Reacquire() {}
  // Drops the source; the state stays as last polled.
  void Shutdown() { source_ = nullptr; }

  IInputSource* Source() const { return source_; }
  // Clears every held state, latch and the cool-down (tests).
  void ResetState();

 private:
  // The latch rule for one key or button: the held byte and the latch
  // follow the down state of this poll; true on the down edge.
  static bool UpdateLatch(bool down, uint8_t* held, uint8_t* pressed);

  IInputSource* source_ = nullptr;
  MouseSample mouse_state_;         // the last successful mouse poll
  uint8_t mouse_held_[3] = {};      // kInputHeld while down
  uint8_t key_held_[256] = {};      // kInputHeld while down
  uint8_t key_state_[256] = {};     // the last successful keyboard poll
  uint8_t mouse_pressed_[3] = {};
  uint8_t wheel_forward_ = 0;
  uint8_t wheel_back_ = 0;
  int32_t wheel_cool_down_ = 0;
  uint8_t key_pressed_[256] = {};
  uint8_t window_switch_ = 0;
};
