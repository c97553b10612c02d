/*
 * Turns raw device polls into held states and press latches that are reported once. UpdateKeyboard
 * and UpdateMouse copy a sample from the source and pass each key or button through UpdateLatch,
 * which finds the edges; the query methods then read a latch and clear it. A press therefore goes
 * to the first caller that asks, and later callers get nothing. The wheel has its own two latches,
 * held back for some polls after each report.
 */
#include "base/input_devices.h"

#include <cstring>

bool CInputDevices::Initialize(IInputSource* source) {
  source_ = source;
  return source_ != nullptr;
}

bool CInputDevices::UpdateLatch(bool down, uint8_t* held, uint8_t* pressed) {
  // *held still carries the previous poll's state, so a key that stays down matches neither branch
  // and its latch is left alone.
  if (down && *held == 0) {
    *held = kInputHeld;
    *pressed = 1;
    return true;
  }
  if (!down && *held != 0) {
    *held = 0;
    *pressed = 0;
  }
  return false;
}

void CInputDevices::UpdateKeyboard() {
  if (source_ == nullptr) return;
  uint8_t state[256];
  if (!source_->PollKeyboard(state)) return;  // keep the last state and latches
  std::memcpy(key_state_, state, sizeof key_state_);
  bool enter_went_down = false;
  for (int code = 0; code < 256; ++code) {
    const bool edge = UpdateLatch((key_state_[code] & 0x80) != 0, &key_held_[code], &key_pressed_[code]);
    if (edge && code == kDikReturn) enter_went_down = true;
  }
  // Tested after the loop, when key_held_ is current for all codes, so Alt and Enter going down in
  // the same poll count too.
  if (enter_went_down && (IsKeyDown(kDikLMenu) || IsKeyDown(kDikRMenu))) {
    window_switch_ = 1;
    key_pressed_[kDikReturn] = 0;  // the press switches the mode and decides nothing
  }
}

void CInputDevices::UpdateMouse() {
  // Counts calls, so the cool-down also runs out while polls fail.
  if (wheel_cool_down_ > 0) --wheel_cool_down_;
  if (source_ == nullptr) return;
  MouseSample sample;
  if (!source_->PollMouse(&sample)) return;  // keep the last state and latches
  mouse_state_ = sample;
  for (int b = 0; b < 3; ++b)
    UpdateLatch((mouse_state_.buttons[b] & 0x80) != 0, &mouse_held_[b], &mouse_pressed_[b]);
  if (wheel_cool_down_ == 0) {
    if (mouse_state_.wheel > kWheelThreshold) {
      wheel_forward_ = 1;
      wheel_back_ = 0;
    } else if (mouse_state_.wheel < -kWheelThreshold) {
      wheel_back_ = 1;
      wheel_forward_ = 0;
    }
  }
}

bool CInputDevices::IsKeyPressed(uint8_t code) {
  const bool pressed = key_pressed_[code] != 0;
  key_pressed_[code] = 0;
  return pressed;
}

bool CInputDevices::IsMouseButtonDown(int button) const {
  return button >= 0 && button < 3 && mouse_held_[button] != 0;
}

bool CInputDevices::IsMouseButtonPressed(int button) {
  if (button < 0 || button >= 3) return false;
  const bool pressed = mouse_pressed_[button] != 0;
  mouse_pressed_[button] = 0;
  return pressed;
}

int CInputDevices::GetWheel() {
  int turn = 0;
  if (wheel_forward_)
    turn = 1;
  else if (wheel_back_)
    turn = -1;
  if (turn != 0) {
    wheel_forward_ = wheel_back_ = 0;
    // With 5 set here, the next four UpdateMouse calls ignore the wheel and the fifth may latch
    // again.
    wheel_cool_down_ = kWheelCoolDown;
  }
  return turn;
}

void CInputDevices::ClearWheel() { wheel_forward_ = wheel_back_ = 0; }

bool CInputDevices::TakeWindowSwitch() {
  const bool pending = window_switch_ != 0;
  window_switch_ = 0;
  return pending;
}

// A key still down after this counts as a new press at the next successful poll.
void CInputDevices::ResetState() {
  mouse_state_ = MouseSample();
  std::memset(mouse_held_, 0, sizeof mouse_held_);
  std::memset(key_held_, 0, sizeof key_held_);
  std::memset(key_state_, 0, sizeof key_state_);
  std::memset(mouse_pressed_, 0, sizeof mouse_pressed_);
  std::memset(key_pressed_, 0, sizeof key_pressed_);
  wheel_forward_ = wheel_back_ = 0;
  wheel_cool_down_ = 0;
  window_switch_ = 0;
}
