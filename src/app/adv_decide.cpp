// The decide and cancel test, the hit-box overlap and opening the confirm
// dialog: what the screens share to turn the frame's pointer and keys into
// decisions.
#include "app/adv.h"
#include "base/input_devices.h"

bool RectOverlap(const ScreenRect* a, const ScreenRect* b) {
  return a->left < b->right && b->left < a->right && a->top < b->bottom && a->bottom > b->top;
}

namespace {

// The keys of a decide (Space, Enter, keypad Enter, in that order) or a
// cancel (Esc; with backspace also Backspace). Consumes the press found.
bool KeyDecision(bool cancel, bool backspace_cancels) {
  if (cancel) return gInput.IsKeyPressed(kDikEscape) || (backspace_cancels && gInput.IsKeyPressed(kDikBack));
  return gInput.IsKeyPressed(kDikSpace) || gInput.IsKeyPressed(kDikReturn) || gInput.IsKeyPressed(kDikNumpadEnter);
}

}  // namespace

bool CADV::CheckDecideCancel(int kind, const ScreenRect* area) {
  // Alt+Enter switches the window mode and never also decides.
  if ((gInput.IsKeyDown(kDikLMenu) || gInput.IsKeyDown(kDikRMenu)) && gInput.IsKeyDown(kDikReturn)) return false;
  if (window_active == 0) return false;
  // While the dialog is open it takes the decision.
  if (dialog_open != 0 && (kind == kDecide || kind == kCancel)) return false;
  if (kind != kDecideInDialog && kind != kDecide && kind != kCancel) return false;

  const bool cancel = kind == kCancel;
  const bool pointer_only = area != nullptr && area->right == -1 && area->bottom == -1;
  const bool keys_only = !pointer_only && area != nullptr && area->left == -1 && area->top == -1;

  // With the pointer off the screen only the keys count, whatever the area.
  if (pointer_inside == 0) return KeyDecision(cancel, keys_only);

  if (pointer_only) return (cancel ? right_click : left_click) != 0;

  if (!keys_only) {
    const uint8_t click = cancel ? right_click : left_click;
    const bool over = area == nullptr || (area->left < pointer_x && pointer_x < area->right &&
                                          area->top < pointer_y && pointer_y < area->bottom);
    if (click != 0 && over) return true;
  }
  return KeyDecision(cancel, keys_only);
}

void CADV::OpenConfirmDialog() {
  if (dialog_open != 0) return;
  dialog_open = 1;
  dialog_choice = 1;  // "no" chosen
}
