// The input of a frame as the screens ask for it: the pointer and the
// clicks taken at the frame's start, whether the window is active and the
// confirm dialog open, the decide and cancel test, and the devices behind
// them (held keys, pressed latches, the wheel).
//
// It wraps the live devices: a press read through it is consumed there, in
// the order the screens read it.
#pragma once

#include <cstdint>

#include "base/screen_rect.h"

class CInputDevices;

// CheckDecideCancel kinds.
enum : int {
  kDecideInDialog = -1,  // a decide that also works while the dialog is open
  kDecide = 0,
  kCancel = 1,
};

class CFrameInput {
 public:
  explicit CFrameInput(CInputDevices& devices) : devices_(devices) {}
  CFrameInput(const CFrameInput&) = delete;
  CFrameInput& operator=(const CFrameInput&) = delete;

  // The pointer in screen coordinates (outside 0..799, 0..599 when it is
  // outside the window) and whether it counts as on the 800x600 screen;
  // set at the frame's start.
  void SetPointer(int32_t x, int32_t y, bool inside);
  int32_t PointerX() const { return pointer_x_; }
  int32_t PointerY() const { return pointer_y_; }
  bool PointerInside() const { return pointer_inside_; }

  // Set by the window procedure. While the window is inactive no click is
  // taken and nothing decides.
  void SetWindowActive(bool active) { window_active_ = active; }
  bool WindowActive() const { return window_active_; }

  // Takes the clicks of this frame from the buttons' pressed latches at the
  // frame's start; a window in the background leaves the presses for later.
  void TakeClicks();
  // This frame's clicks.
  bool LeftClick() const { return left_click_; }
  bool RightClick() const { return right_click_; }
  // The clicks are used up: at the frame's end, and by a screen that hands
  // over to another in the same frame (so that the other does not take
  // them as its own).
  void ClearClicks();
  void ClearRightClick() { right_click_ = false; }

  // The confirm dialog is open: it takes the decisions (kDecide, kCancel).
  void SetDialogOpen(bool open) { dialog_open_ = open; }
  bool DialogOpen() const { return dialog_open_; }

  // The decide and cancel test of the screens (kinds above). area: null,
  // a button rectangle, {x, y, -1, -1} for the pointer only (a click
  // anywhere, no keys) or {-1, -1, x, y} for keys only. Consumes the key
  // press it reports.
  bool CheckDecideCancel(int kind, const ScreenRect* area);
  // The decide of the screens whose items the pointer chooses (the title,
  // the options, save/load, rollback, the galleries, the choices): a left
  // click while the pointer is over an item, or a decide key wherever the
  // pointer is, acting on the item last under it.
  bool PointerOrKeyDecided(bool over_item);

  CInputDevices& Devices() { return devices_; }

 private:
  CInputDevices& devices_;
  int32_t pointer_x_ = 0;
  int32_t pointer_y_ = 0;
  bool pointer_inside_ = false;
  bool window_active_ = false;
  bool left_click_ = false;
  bool right_click_ = false;
  bool dialog_open_ = false;
};
