// The screen effects' own steps: setting a fade, the effect grid and the
// quake up, and what the story frame's drawing step does with them each
// frame.
//
// Kinds 0 to 3 draw one full-screen quad, white (0, 1) or black (2, 3),
// with the alpha 255 - fade value (in) or fade value (out); the value is
// the fade time times the rate and the fade ends when it passes 255. An
// out fade stays on afterwards, keeping the screen covered until a later
// in fade replaces it.
//
// Kinds 4 to 7 draw the effect grid (one value per cell corner point,
// 50 x 38) as 16x16 cells of the black quad whose four corners take the
// values of their grid points: the values fall for the in kinds (4, 6) and
// rise for the out kinds (5, 7). When the effect timer runs out an in kind
// ends; an out kind leaves a blank scene under a black-out.
#include "script/screen_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx_device.h"
#include "resources/sprite.h"
#include "script/story_state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Grid units a wipe travels: the band's far cell starts 490 units behind
// the first, and every cell crosses the 255 units of the alpha range.
constexpr float kWipeUnits = 755.0f;
// A page turn's far corner starts 10 x (49 + 37) = 860 units behind.
constexpr float kPageUnits = 1135.0f;

// The distance of grid point (c, r) behind the first point to change: the
// top and bottom bands (rows 0 to 11 and 26 to 37) run from the right edge
// to the left, the middle band from the left to the right; a page turn
// runs diagonally from the top-left corner.
float GridDelay(int32_t kind, int c, int r) {
  if (kind == CScreenEffects::kFadePageIn || kind == CScreenEffects::kFadePageOut)
    return 10.0f * static_cast<float>(c + r);
  const bool outer_band = r < 12 || r >= 26;
  return 10.0f * static_cast<float>(outer_band ? 49 - c : c);
}

int GridPointAlpha(const CScreenEffects& effects, int c, int r) {
  c = std::min(c, CScreenEffects::kGridColumns - 1);
  r = std::min(r, CScreenEffects::kGridRows - 1);
  return static_cast<int>(effects.Grid()[c][r]);
}

}  // namespace

void CScreenEffects::Clear() {
  fade_on_ = false;
  fade_kind_ = kFadeWhiteIn;
  fade_rate_ = 0;
  fade_time_ = 0;
  fade_value_ = 0;
  for (auto& column : grid_) {
    for (float& value : column) value = 0;
  }
  effect_timer_ = 0;
  effect_rate_ = 0;
  quake_running_ = false;
  quake_elapsed_ = 0;
  quake_duration_ = 0;
  SetQuakeOffset(0, 0);
}

void CScreenEffects::StartScreenFade(int32_t kind, float units, int32_t duration) {
  fade_on_ = true;
  fade_kind_ = kind;
  if (duration > 0) {
    fade_rate_ = units / static_cast<float>(duration);
    fade_time_ = 0;
    fade_value_ = 0;
  } else {
    // Already past its end: an in fade uncovers the screen, an out fade
    // covers it, both in this frame's drawing step.
    fade_rate_ = 1.0f;
    fade_time_ = 256.0f;
    fade_value_ = 256;
  }
  state_.StartEffectWait();
}

void CScreenEffects::SetUpEffectGrid(int32_t kind, int32_t duration) {
  const bool page = kind == kFadePageIn || kind == kFadePageOut;
  const bool fading_in = kind == kFadeWipeIn || kind == kFadePageIn;
  for (int c = 0; c < kGridColumns; ++c) {
    for (int r = 0; r < kGridRows; ++r) {
      const float delay = GridDelay(kind, c, r);
      float value = fading_in ? 255.0f + delay : -delay;
      // With no time to run the grid starts where it would end: wholly
      // clear (in) or wholly black (out), and the timer has run out.
      if (duration <= 0) value = fading_in ? 0.0f : 255.0f;
      grid_[c][r] = value;
    }
  }
  if (duration > 0) {
    effect_timer_ = static_cast<float>(duration);
    effect_rate_ = (page ? kPageUnits : kWipeUnits) / static_cast<float>(duration);
  } else {
    effect_timer_ = -1.0f;
    effect_rate_ = 0;
  }
}

void CScreenEffects::StartQuake(const std::string& direction, int32_t duration) {
  if (direction == "ver") quake_direction_ = 0;
  if (direction == "hor") quake_direction_ = 1;
  // Any other word shakes the way the previous quake did. A duration of 0
  // or less ends the quake at its first update.
  quake_elapsed_ = 0;
  quake_duration_ = duration;
  quake_cycles_ = 20;
  // Under a finished white-out or black-out the quake's wait ends at once;
  // the quake only moves while the story waits for an effect, so a quake
  // left running there would come back to shake the scene in the next
  // effect. Unseen, it ends with its wait.
  const bool covered = fade_on_ && (fade_kind_ == kFadeWhiteOut || fade_kind_ == kFadeBlackOut) && fade_value_ > 255;
  quake_running_ = !covered;
  state_.StartEffectWait();
}

void CScreenEffects::UpdateQuake(uint32_t ms) {
  if (!quake_running_) return;
  SetQuakeOffset(0, 0);
  // A quake without a positive duration would never reach its end.
  if (quake_duration_ <= 0 || quake_elapsed_ >= quake_duration_) {
    quake_running_ = false;
    state_.EndEffect();
    return;
  }
  const double t = quake_elapsed_;
  const double d = quake_duration_;
  const int displacement = static_cast<int>(8.0 * std::cos(2.0 * kPi * quake_cycles_ * t / d) * (1.0 - t / d));
  if (quake_direction_ == 0) {
    SetQuakeOffset(0, displacement);
  } else {
    SetQuakeOffset(displacement, 0);
  }
  quake_elapsed_ += static_cast<int32_t>(ms);
}

bool CScreenEffects::UpdateScreenFade(CGfxDevice* device, CSprite& white_quad, CSprite& fade_quad, float step) {
  const int32_t kind = fade_kind_;

  if (kind >= kFadeWhiteIn && kind <= kFadeBlackOut) {
    const bool fading_in = kind == kFadeWhiteIn || kind == kFadeBlackIn;
    CSprite& quad = kind <= kFadeWhiteOut ? white_quad : fade_quad;
    quad.SetAlpha(fading_in ? 255 - fade_value_ : fade_value_);
    quad.Draw(device, 0, 0, kScreenWidth, kScreenHeight);
    if (fade_value_ > 255) {
      state_.EndEffectWait();
      if (fading_in) fade_on_ = false;
    } else {
      fade_time_ += step;
    }
    fade_value_ = static_cast<int32_t>(fade_time_ * fade_rate_);
    return false;
  }

  if (kind < kFadeWipeIn || kind > kFadePageOut) return false;
  const bool rising = kind == kFadeWipeOut || kind == kFadePageOut;
  const float move = step * effect_rate_;
  for (auto& column : grid_) {
    for (float& value : column) value += rising ? move : -move;
  }
  for (int r = 0; r < kGridRows; ++r) {
    for (int c = 0; c < kGridColumns; ++c) {
      fade_quad.SetCornerAlpha(CSprite::kTopLeft, GridPointAlpha(*this, c, r));
      fade_quad.SetCornerAlpha(CSprite::kTopRight, GridPointAlpha(*this, c + 1, r));
      fade_quad.SetCornerAlpha(CSprite::kBottomLeft, GridPointAlpha(*this, c, r + 1));
      fade_quad.SetCornerAlpha(CSprite::kBottomRight, GridPointAlpha(*this, c + 1, r + 1));
      fade_quad.Draw(device, static_cast<float>(kGridCell * c), static_cast<float>(kGridCell * r), kGridCell,
                     kGridCell);
    }
  }
  bool blacked_out = false;
  if (effect_timer_ < 0) {
    state_.EndEffectWait();
    if (!rising) {
      fade_on_ = false;
    } else {
      fade_kind_ = kFadeBlackOut;
      // From the next frame on this is a finished black-out: it keeps the
      // screen covered until an in fade, whatever an earlier fade left in
      // the fade's time and rate (the value is worked out from them).
      fade_rate_ = 1.0f;
      fade_time_ = 256.0f;
      fade_value_ = 256;
      blacked_out = true;
    }
  }
  effect_timer_ -= step;
  return blacked_out;
}

void CScreenEffects::DrawQuakeStrips(CGfxDevice* device, CSprite& fade_quad) const {
  if (quake_direction_ == 1) {
    // Horizontal: the side the picture moved away from.
    if (quake_dx_ < 0) {
      fade_quad.Draw(device, static_cast<float>(kScreenWidth + quake_dx_), 0, 32, kScreenHeight);
    } else {
      fade_quad.Draw(device, 0, 0, static_cast<float>(quake_dx_), kScreenHeight);
    }
  } else {
    if (quake_dy_ < 0) {
      fade_quad.Draw(device, 0, static_cast<float>(kScreenHeight + quake_dy_), kScreenWidth, 32);
    } else {
      fade_quad.Draw(device, 0, 0, kScreenWidth, static_cast<float>(quake_dy_));
    }
  }
}
