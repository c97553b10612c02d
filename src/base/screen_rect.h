// Rectangles in 800x600 screen coordinates: the screens' buttons and the
// pointer's hit box.
#pragma once

#include <cstdint>

struct ScreenRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// True when the intersection is not empty: a.left < b.right,
// b.left < a.right, a.top < b.bottom and a.bottom > b.top. Rectangles that
// only touch do not overlap.
inline bool RectOverlap(const ScreenRect* a, const ScreenRect* b) {
  return a->left < b->right && b->left < a->right && a->top < b->bottom && a->bottom > b->top;
}

// The pointer hit box of the screens: x, y to x + size, y + size.
inline ScreenRect PointerBox(int32_t x, int32_t y, int32_t size = 8) {
  return ScreenRect{x, y, x + size, y + size};
}
