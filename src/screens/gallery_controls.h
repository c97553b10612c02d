// What the galleries share of their input and controls: the hover kinds
// (what the pointer last rested on; it stays until the pointer rests on
// something else, and the decide keys act on it), the actions of the
// control buttons of the sound and movie galleries, and those buttons with
// the pulsing highlight (the game object's, for now).
#pragma once

#include <cstdint>

constexpr int32_t kGalleryHoverItem = 0;  // a thumbnail or a control button
constexpr int32_t kGalleryHoverTab = 1;
constexpr int32_t kGalleryHoverBack = 3;
// Control-button actions (sound and movie galleries).
constexpr int32_t kGalleryPrevious = 0;
constexpr int32_t kGalleryPlay = 1;
constexpr int32_t kGalleryStop = 4;
constexpr int32_t kGalleryNext = 5;

class IGalleryControls {
 public:
  virtual ~IGalleryControls() = default;
  // The control buttons of the sound and movie galleries.
  virtual void SetupGalleryButtons() = 0;
  // Hit tests of the back button and the control buttons into hover kind
  // and action; true when one is under the pointer.
  virtual bool HitGalleryButtons(int32_t* hover_kind, int32_t* action) = 0;
  // The back button (lit for hover kind 3), the frame behind the control
  // buttons when framed (the sound gallery's), the four buttons (lit by
  // the action).
  virtual void DrawGalleryButtons(int32_t hover_kind, int32_t action, bool framed) = 0;
  // The pulsing highlight bar: the phase advances by the frame's
  // milliseconds (wrapping at 3.6 s).
  virtual void DrawGalleryHighlight(int32_t* phase, uint32_t rgb, float x, float y, float w, float h) = 0;
};
