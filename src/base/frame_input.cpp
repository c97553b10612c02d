// The decide and cancel test: what the screens share to turn the frame's
// pointer and keys into decisions.
#include "base/frame_input.h"

#include "base/input_devices.h"

void CFrameInput::SetPointer(int32_t x, int32_t y, bool inside) {
  pointer_x_ = x;
  pointer_y_ = y;
  pointer_inside_ = inside;
}

void CFrameInput::TakeClicks() {
  if (window_active_) {
    left_click_ = devices_.IsMouseButtonPressed(0);
    right_click_ = devices_.IsMouseButtonPressed(1);
  } else {
    left_click_ = false;
    right_click_ = false;
  }
}

void CFrameInput::ClearClicks() {
  left_click_ = false;
  right_click_ = false;
}

namespace {

// The keys of a decide (Space, Enter, keypad Enter, in that order) or a
// cancel (Esc; with backspace also Backspace). Consumes the press found.
bool KeyDecision(CInputDevices& input, bool cancel, bool backspace_cancels) {
  if (cancel) return input.IsKeyPressed(kDikEscape) || (backspace_cancels && input.IsKeyPressed(kDikBack));
  return input.IsKeyPressed(kDikSpace) || input.IsKeyPressed(kDikReturn) || input.IsKeyPressed(kDikNumpadEnter);
}

}  // namespace

bool CFrameInput::CheckDecideCancel(int kind, const ScreenRect* area) {
  // Alt+Enter switches the window mode and never also decides.
  if ((devices_.IsKeyDown(kDikLMenu) || devices_.IsKeyDown(kDikRMenu)) && devices_.IsKeyDown(kDikReturn)) return false;
  if (!window_active_) return false;
  // While the dialog is open it takes the decision.
  if (dialog_open_ && (kind == kDecide || kind == kCancel)) return false;
  if (kind != kDecideInDialog && kind != kDecide && kind != kCancel) return false;

  const bool cancel = kind == kCancel;
  const bool pointer_only = area != nullptr && area->right == -1 && area->bottom == -1;
  const bool keys_only = !pointer_only && area != nullptr && area->left == -1 && area->top == -1;

  // With the pointer off the screen only the keys count, whatever the area.
  if (!pointer_inside_) return KeyDecision(devices_, cancel, keys_only);

  if (pointer_only) return cancel ? right_click_ : left_click_;

  if (!keys_only) {
    const bool click = cancel ? right_click_ : left_click_;
    const bool over = area == nullptr || (area->left < pointer_x_ && pointer_x_ < area->right &&
                                          area->top < pointer_y_ && pointer_y_ < area->bottom);
    if (click && over) return true;
  }
  return KeyDecision(devices_, cancel, keys_only);
}

bool CFrameInput::PointerOrKeyDecided(bool over_item) {
  const ScreenRect pointer_only = {0, 0, -1, -1};
  const ScreenRect keys_only = {-1, -1, 0, 0};
  return (over_item && CheckDecideCancel(kDecide, &pointer_only)) || CheckDecideCancel(kDecide, &keys_only);
}
