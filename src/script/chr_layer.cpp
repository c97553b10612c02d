// The character layer: set-up, slot reset, drawing one slot buffer, the
// move interpolation and the per-frame update that runs the effects.
#include "script/chr_layer.h"

#include <cmath>
#include <cstring>

#include "base/game_mode.h"
#include "base/navigator.h"
#include "resources/sprite.h"
#include "script/frame_animation.h"
#include "script/layer_pictures.h"
#include "script/lerp_point.h"
#include "script/scene_history.h"
#include "script/screen_effects.h"

// How far the layer's effects go in this frame.
struct CChrLayer::ChrPace {
  int32_t m;    // the frame milliseconds
  int32_t e;    // the effect step: 2m at effect speed 1, m otherwise and during the ending
  bool speed1;  // effect speed 1
  bool quick;   // the skip key is held or the effect speed is 2
  bool hurry;   // quick outside the ending: an effect finishes at this update
  bool ending;  // the ending runs: plain rate, nothing finishes early
};

namespace {

CChrLayer::ChrPace PaceOf(const LayerParts& parts, const CStoryState& state) {
  const uint32_t frame_ms = parts.host.LayerFrameMs();
  CChrLayer::ChrPace p;
  p.m = static_cast<int32_t>(frame_ms);
  p.e = static_cast<int32_t>(LayerEffectStep(state, parts.settings, frame_ms));
  p.speed1 = parts.settings.effect_speed == 1;
  p.quick = state.SkipKey() || parts.settings.effect_speed == 2;
  p.hurry = LayerEffectsFinishNow(state, parts.settings);
  p.ending = state.Ending();
  return p;
}

// A float alpha as a cell draw receives it (truncated toward zero; the
// sprite clamps, and 0 keeps the cells' alpha).
int AlphaArg(float a) {
  if (!(a > -1e9f && a < 1e9f)) return a > 0 ? 255 : 0;  // out of range or not a number
  return static_cast<int>(a);
}

// Where a slot buffer's top-left corner goes for a draw at (x, y): the
// quake's displacement added, and the x of the slot's position code unless
// a move runs (then x is already the move's point). False when the slot
// buffer does not exist or the slot is not visible.
bool DrawOrigin(const CScreenEffects& effects, const CChrLayer& layer, int slot, int buffer, int* x, int* y) {
  if (!CChrLayer::IsSlotBuffer(slot, buffer)) return false;
  if (effects.QuakeRunning()) {
    *x += effects.QuakeDx();
    *y += effects.QuakeDy();
  }
  if (!layer.Visible(slot)) return false;
  if (!layer.MoveRunning()) *x += CChrLayer::ChrPositionX(layer.Position(slot));
  return true;
}

}  // namespace

CChrLayer::CChrLayer(const LayerParts& parts) : parts_(parts), state_(parts.state), effects_(parts.effects) {}

void CChrLayer::ResetChrSlot(int slot) {
  if (slot < 0 || slot >= kChrSlots) return;
  chr_shown[slot] = 0;
  chr_visible[slot] = 0;
  chr_silhouette[slot] = 1;
  chr_position[slot] = 0;
  chr_in_alpha[slot] = 0;
  chr_crossfade_step[slot] = 0;
  chr_crossfade_remaining[slot] = 0;
  chr_out_alpha[slot] = 0;
  chr_second_step[slot] = 0;
  chr_second_remaining[slot] = 0;
  chr_fade_alpha[slot] = 0;
  chr_fade_step[slot] = 0;
  chr_fade_remaining[slot] = 0;
  chr_fade_clock[slot] = 0;
  chr_move_start[slot] = 0;
  chr_move_duration[slot] = 0;
  chr_move_from[slot][0] = chr_move_from[slot][1] = 0;
  chr_move_to[slot][0] = chr_move_to[slot][1] = 0;
  chr_turning[slot] = 0;
  chr_turn_timer[slot] = 0;
  chr_turn_duration[slot] = 0;
}

void CChrLayer::ClearChrEffects() {
  chr_move_running = 0;
  chr_turn_pending = 0;
  chr_crossfade_running = 0;
  chr_fade_running = 0;
  state_.EndEffect();
  // A slot cut off in the middle of an effect would otherwise take part in
  // the next effect of that kind (and swap or empty its buffers at its end)
  // although that effect does not name it.
  for (int s = 0; s < kChrSlots; ++s) {
    chr_crossfade_step[s] = 0;
    chr_fade_step[s] = 0;
    chr_move_duration[s] = 0;
    chr_empty_at_end[s] = 0;
    chr_turning[s] = 0;
    chr_turn_timer[s] = 0;
    chr_turn_duration[s] = 0;
  }
}

void CChrLayer::ResetChrForNewStory() {
  for (int s = 0; s < kChrSlots; ++s) ResetChrSlot(s);
  parts_.pictures.ClearChrCaches();
  ClearChrEffects();
}

void CChrLayer::ResetPlaces() {
  for (int32_t& position : chr_position) position = 0;
}

void CChrLayer::HideSlots() {
  for (uint8_t& visible : chr_visible) visible = 0;
}

void CChrLayer::Hide(int slot) { chr_visible[slot] = 0; }

void CChrLayer::CopyPlace(int to, int from) { chr_position[to] = chr_position[from]; }

void CChrLayer::RestoreSlot(int slot, int32_t shown, int32_t position, uint8_t visible) {
  chr_shown[slot] = shown;
  chr_position[slot] = position;
  chr_visible[slot] = visible;
}

void CChrLayer::CopyInto(SaveRecord& r) const {
  for (int slot = 0; slot < kChrSlots; ++slot) {
    r.chr_position[slot] = chr_position[slot];
    r.chr_shown_buffer[slot] = chr_shown[slot];
    r.chr_visible[slot] = chr_visible[slot];
  }
}

CChrLayer::Move CChrLayer::MoveOf(int slot) const {
  return {{chr_move_from[slot][0], chr_move_from[slot][1]},
          {chr_move_to[slot][0], chr_move_to[slot][1]},
          chr_move_duration[slot],
          chr_move_start[slot],
          chr_empty_at_end[slot] != 0};
}

void CChrLayer::DrawChrCells(int slot, int buffer, int x, int y, int alpha, float width) {
  if (!DrawOrigin(effects_, *this, slot, buffer, &x, &y)) return;
  if (width <= 0) return;
  const int g = 2 * slot + buffer;
  const float centre = static_cast<float>(x) + kChrPictureWidth / 2.0f;
  const float cell_width = 16.0f * width;
  // The left edge of column c, narrowed toward the centre line.
  auto column_x = [&](int c) { return centre + (static_cast<float>(16 * c) - kChrPictureWidth / 2.0f) * width; };

  if (parts_.history.Live().chr_wave == 0) {
    // Row by row: one texture stays bound for 8 rows of cells.
    for (int r = 0; r < kChrRows; ++r) {
      const float top = static_cast<float>(16 * r + y);
      for (int c = 0; c < kChrColumns; ++c) {
        CSprite& cell = parts_.pictures.ChrCell(g, c, r);
        if (alpha != 0) cell.SetAlpha(alpha);
        cell.Draw(parts_.host.LayerDevice(), column_x(c), top, cell_width, 16);
      }
    }
    return;
  }

  // The wave: each row is sheared sideways by a sine; neighbouring rows
  // share their edge offset, so they meet without gaps.
  const float phase = std::fmod(effects_.EffectTimer(), 360.0f);
  auto offset = [&](int k) {
    return std::sin((static_cast<float>(k) * effects_.WaveRowStep() + phase) * 0.017453289f) *
           effects_.WaveAmplitude() * 0.001f;
  };
  for (int r = 0; r < kChrRows; ++r) {
    const float top = static_cast<float>(16 * r + y);
    const float upper = offset(r), lower = offset(r + 1);
    for (int c = 0; c < kChrColumns; ++c) {
      CSprite& cell = parts_.pictures.ChrCell(g, c, r);
      if (alpha != 0) cell.SetAlpha(alpha);
      const float cx = column_x(c);
      cell.DrawQuad(parts_.host.LayerDevice(), cx + upper, top, cx + upper + cell_width, top, cx + lower, top + 16,
                    cx + lower + cell_width, top + 16);
    }
  }
}

void CChrLayer::DrawChrShadow(int slot, int buffer, int x, int y, float width) {
  if (!DrawOrigin(effects_, *this, slot, buffer, &x, &y)) return;
  // The silhouettes belong to the memories gallery's mode only.
  if (parts_.navigator.Mode() != kModeMemories) return;
  if (width <= 0) return;
  const int g = 2 * slot + buffer;
  const float centre = static_cast<float>(x) + kChrPictureWidth / 2.0f;
  for (int r = 0; r < kChrRows; ++r) {
    for (int c = 0; c < kChrColumns; ++c) {
      CSprite& shadow = parts_.pictures.ChrShadowCell(g, c, r);
      shadow.SetAlpha(parts_.pictures.ChrCell(g, c, r).GetAlpha(0) / 2);
      const float cx = centre + (static_cast<float>(16 * c) - kChrPictureWidth / 2.0f) * width;
      shadow.Draw(parts_.host.LayerDevice(), cx + 8, static_cast<float>(16 * r + y + 8), 16.0f * width, 16);
    }
  }
}

void CChrLayer::EmptyBuffer(int slot, int buffer) {
  // A scene saved from here on must not bring the buffer's picture back.
  if (parts_.pictures.UploadChrImage(slot, buffer))
    std::memset(parts_.history.Live().chr_names[2 * slot + buffer], 0,
                sizeof parts_.history.Live().chr_names[2 * slot + buffer]);
}

void CChrLayer::UpdateChrLayer() {
  const ChrPace pace = PaceOf(parts_, state_);
  if (chr_move_running != 0) return StepMoves(pace);
  if (chr_turn_pending != 0) return StepTurn(pace);
  if (chr_crossfade_running != 0) return StepCrossFade(pace);
  if (parts_.animation.Running()) return DrawAnimation(pace);
  DrawPlainAndFades(pace);
}

// 1. Moves and slides.
void CChrLayer::StepMoves(const ChrPace& pace) {
  int32_t point[kChrSlots][2];
  for (int s = 0; s < kChrSlots; ++s) {
    if (chr_move_duration[s] == 0) {
      point[s][0] = ChrPositionX(chr_position[s]);
      point[s][1] = 0;
      chr_move_to[s][0] = point[s][0];
      chr_move_to[s][1] = 0;
      continue;
    }
    uint32_t elapsed = parts_.host.LayerFrameStamp() - chr_move_start[s];
    if (!pace.ending) {
      if (pace.hurry) {
        elapsed = chr_move_duration[s];
      } else if (pace.speed1) {
        elapsed *= 2;
      }
    }
    LerpPoint(chr_move_from[s][0], chr_move_from[s][1], chr_move_to[s][0], chr_move_to[s][1],
              chr_move_duration[s], elapsed, point[s]);
  }
  for (int s = 0; s < kChrSlots; ++s) DrawChrShadow(s, chr_shown[s], point[s][0], point[s][1]);
  for (int s = 0; s < kChrSlots; ++s) DrawChrCells(s, chr_shown[s], point[s][0], point[s][1], 0);
  int arrived = 0;
  for (int s = 0; s < kChrSlots; ++s) {
    if (point[s][0] != chr_move_to[s][0] || point[s][1] != chr_move_to[s][1]) continue;
    ++arrived;
    chr_move_duration[s] = 0;
    if (chr_empty_at_end[s] != 0) {
      const int hidden = 1 - chr_shown[s];
      EmptyBuffer(s, hidden);
      chr_shown[s] = hidden;
      chr_empty_at_end[s] = 0;
    }
  }
  if (arrived == kChrSlots) {
    chr_move_running = 0;
    state_.EndEffect();
  }
}

// 2. A turn: each turning slot closes about its centre line over the
// first half of its time, showing its shown buffer, then opens over the
// second half showing its hidden buffer, which becomes its shown buffer
// when the time is up (counted like any effect: doubled at effect speed
// 1, over at once with the skip key or effect speed 2 outside the
// ending). The other slots are drawn as they stand.
void CChrLayer::StepTurn(const ChrPace& pace) {
  int buffer[kChrSlots];
  float width[kChrSlots];
  int done = 0;
  for (int s = 0; s < kChrSlots; ++s) {
    buffer[s] = chr_shown[s];
    width[s] = 1.0f;
    if (chr_turning[s] == 0) {
      ++done;
      continue;
    }
    chr_turn_timer[s] += pace.e;
    const float duration = chr_turn_duration[s];
    const float elapsed = static_cast<float>(chr_turn_timer[s]);
    if (pace.hurry || elapsed >= duration) {
      chr_shown[s] = 1 - chr_shown[s];
      buffer[s] = chr_shown[s];
      chr_turning[s] = 0;
      chr_turn_timer[s] = 0;
      chr_turn_duration[s] = 0;
      ++done;
      continue;
    }
    const float half = duration / 2.0f;
    if (elapsed < half) {
      width[s] = 1.0f - elapsed / half;
    } else {
      buffer[s] = 1 - chr_shown[s];
      width[s] = (elapsed - half) / half;
    }
  }
  for (int s = 0; s < kChrSlots; ++s) DrawChrShadow(s, buffer[s], 0, 0, width[s]);
  for (int s = 0; s < kChrSlots; ++s) DrawChrCells(s, buffer[s], 0, 0, 255, width[s]);
  if (done == kChrSlots) {
    chr_turn_pending = 0;
    state_.EndEffect();
  }
}

// 3. Cross-fade.
void CChrLayer::StepCrossFade(const ChrPace& pace) {
  for (int s = 0; s < kChrSlots; ++s) {
    DrawChrShadow(s, chr_shown[s], 0, 0);
    if (chr_crossfade_step[s] != 0) DrawChrShadow(s, 1 - chr_shown[s], 0, 0);
  }
  int done = 0;
  for (int s = 0; s < kChrSlots; ++s) {
    const int shown = chr_shown[s], hidden = 1 - shown;
    if (chr_crossfade_step[s] == 0) {
      DrawChrCells(s, shown, 0, 0, 255);
      ++done;
      continue;
    }
    DrawChrCells(s, shown, 0, 0, AlphaArg(chr_out_alpha[s]));
    chr_in_alpha[s] = 255.0f - static_cast<float>(chr_crossfade_remaining[s]) * chr_crossfade_step[s];
    DrawChrCells(s, hidden, 0, 0, AlphaArg(chr_in_alpha[s]));
    chr_crossfade_remaining[s] = pace.hurry ? 0 : chr_crossfade_remaining[s] - pace.e;
    if (chr_crossfade_remaining[s] >= 1) continue;
    chr_second_remaining[s] = pace.hurry ? 0 : chr_second_remaining[s] - pace.e;
    chr_out_alpha[s] = static_cast<float>(chr_second_remaining[s]) * chr_second_step[s];
    if (chr_second_remaining[s] >= 1) continue;
    chr_crossfade_step[s] = 0;
    chr_shown[s] = hidden;
    ++done;
  }
  if (done == kChrSlots) {
    chr_crossfade_running = 0;
    state_.EndEffect();
  }
}

// 4. Animation: the current entry's pattern (B0, B1, C0, C1) over slot
// A's shown picture.
void CChrLayer::DrawAnimation(const ChrPace& pace) {
  const int pattern = parts_.animation.Pattern();
  const bool has_pattern = pattern >= 0 && pattern <= 3;
  const int ps = has_pattern ? pattern / 2 + 1 : 0, pb = has_pattern ? pattern % 2 : 0;
  DrawChrShadow(0, chr_shown[0], 0, 0);
  if (has_pattern) DrawChrShadow(ps, pb, 0, 0);
  // The animated fade keeps the effect speed during the ending too.
  const int32_t step = pace.speed1 ? 2 * pace.m : pace.m;
  const bool finish = pace.quick;
  if (chr_fade_running != 0) {
    int done = 0;
    for (int s = 0; s < kChrSlots; ++s) {
      const int32_t whole = chr_fade_clock[s] + chr_fade_remaining[s];
      chr_fade_clock[s] += step;
      // Finishing at once takes the clock to the fade's end (at least
      // 1 ms, so that a fade of 0 ms shows its end state).
      if (finish) chr_fade_clock[s] = whole > 1 ? whole : 1;
      float a = chr_fade_step[s] > 0 ? static_cast<float>(chr_fade_clock[s]) * chr_fade_step[s]
                                     : static_cast<float>(chr_fade_clock[s]) * chr_fade_step[s] + 255.0f;
      if (a < 1) {
        a = 0;
        // Only a fade-out hides its slot on the way down; a fade-in
        // starting from 0 stays visible.
        if (chr_fade_step[s] < 0) {
          chr_visible[s] = 0;
          if (s == 1) chr_visible[2] = 0;
        }
      }
      chr_fade_alpha[s] = a;
      if (s == 0) {
        DrawChrCells(0, chr_shown[0], 0, 0, AlphaArg(a));
      } else if (has_pattern) {
        DrawChrCells(ps, pb, 0, 0, AlphaArg(a));
        for (int q = 0; q < 4; ++q) parts_.pictures.SetChrAlpha(q / 2 + 1, q % 2, AlphaArg(a));
      }
      chr_fade_remaining[s] -= step;
      if (chr_fade_remaining[s] < 0) {
        chr_fade_step[s] = 0;
        ++done;
      }
      if (finish) chr_fade_remaining[s] = 0;
    }
    if (done == kChrSlots) {
      chr_fade_running = 0;
      state_.EndEffect();
    }
  } else {
    DrawChrCells(0, chr_shown[0], 0, 0, AlphaArg(chr_fade_alpha[0]));
    if (has_pattern) {
      DrawChrCells(ps, pb, 0, 0, AlphaArg(chr_fade_alpha[1]));
      DrawChrCells(ps, pb, 0, 0, AlphaArg(chr_fade_alpha[2]));
    }
  }
}

// 5. Plain drawing, and fades.
void CChrLayer::DrawPlainAndFades(const ChrPace& pace) {
  for (int s = 0; s < kChrSlots; ++s) DrawChrShadow(s, chr_shown[s], 0, 0);
  if (chr_fade_running == 0) {
    for (int s = 0; s < kChrSlots; ++s) DrawChrCells(s, chr_shown[s], 0, 0, 255);
    return;
  }
  int done = 0;
  for (int s = 0; s < kChrSlots; ++s) {
    chr_fade_clock[s] += pace.e;
    // Finishing at once takes the clock to the fade's end (at least 1 ms,
    // so that a fade of 0 ms shows its end state).
    if (pace.hurry) chr_fade_clock[s] = chr_fade_remaining[s] > 1 ? chr_fade_remaining[s] : 1;
    float a;
    if (chr_fade_step[s] > 0) {
      a = static_cast<float>(chr_fade_clock[s]) * chr_fade_step[s];
    } else {
      a = static_cast<float>(chr_fade_clock[s]) * chr_fade_step[s] + 255.0f;
      if (a < 1) a = 0;
    }
    chr_fade_alpha[s] = a;
    DrawChrCells(s, chr_shown[s], 0, 0, AlphaArg(a));
    if (pace.ending) {
      chr_fade_remaining[s] -= pace.m;
    } else if (pace.hurry) {
      chr_fade_remaining[s] = -1;
    } else {
      chr_fade_remaining[s] -= pace.e;
    }
    if (chr_fade_remaining[s] < 0) {
      if (chr_fade_step[s] < 0) chr_visible[s] = 0;
      chr_fade_step[s] = 0;
      ++done;
    }
  }
  if (done == kChrSlots) {
    chr_fade_running = 0;
    state_.EndEffect();
  }
}
