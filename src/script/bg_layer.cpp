// The layer set-up and the background layer: the per-frame update and
// drawing of its effects, the wave and the quake.
//
// A channel is 50 x 38 cells of 16 x 16 pixels (800 x 608; the picture
// fills the top 600), the layers' pictures (script/layer_pictures.h).
//
// Cells are drawn row by row: a row's cells share a texture but for at
// most one change, so a channel binds its eight textures about once each.
// The cells of one channel never overlap, so drawing one channel whole
// before the other gives the same picture as drawing them cell by cell.
#include "script/bg_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "resources/sprite.h"
#include "script/layer_pictures.h"
#include "script/scene_history.h"
#include "script/screen_effects.h"

namespace {

constexpr float kCell = CLayerPictures::kLayerCell;
// Degrees to radians as the wave has always converted them.
constexpr float kWaveRadiansPerDegree = 0.017453289f;

constexpr int kGridColumns = CLayerPictures::kGridColumns;
constexpr int kGridRows = CLayerPictures::kGridRows;

}  // namespace

void CBgLayer::DrawChannel(int channel, float dx, float dy) {
  CGfxDevice* device = parts_.host.LayerDevice();
  for (int r = 0; r < kGridRows; ++r) {
    for (int c = 0; c < kGridColumns; ++c) {
      parts_.pictures.BgCell(channel, c, r).Draw(device, kCell * c + dx, kCell * r + dy, kCell, kCell);
    }
  }
}

void CBgLayer::UpdateCrossFade() {
  if (bg_fade_remaining < 1) {
    parts_.pictures.SetChannelAlpha(1, bg_channel == 1 ? 0 : 255);
    bg_fade_alpha = 0;
    bg_fade_remaining = 0;
    bg_fade_running = 0;
    state_.EndEffect();
    SwitchBGChannel();
  } else {
    float alpha = static_cast<float>(bg_fade_remaining) * bg_fade_rate;
    if (bg_channel == 0) alpha = 255.0f - alpha;
    bg_fade_alpha = alpha;
    parts_.pictures.SetChannelAlpha(1, static_cast<int>(alpha));
  }
  if (!parts_.host.LayerEffectsPaused()) {
    if (EffectsFinishNow()) {
      bg_fade_remaining = 0;
    } else {
      bg_fade_remaining -= static_cast<int32_t>(EffectStep());
    }
  }
  DrawChannel(0, 0, 0);
  DrawChannel(1, 0, 0);
}

// The wipe: the other channel opaque under the current one, whose cells
// take the alpha of their grid values as these fall.
void CBgLayer::UpdateWipe() {
  const int step = static_cast<int>(static_cast<float>(parts_.host.LayerFrameMs()) * effects_.EffectRate());
  for (auto& column : effects_.Grid()) {
    for (float& value : column) value -= static_cast<float>(step);
  }
  const int current = bg_channel;
  const int other = current == 0 ? 1 : 0;
  parts_.pictures.SetChannelAlpha(other, 255);
  DrawChannel(other, 0, 0);
  for (int r = 0; r < kGridRows; ++r) {
    for (int c = 0; c < kGridColumns; ++c) {
      CSprite& cell = parts_.pictures.BgCell(current, c, r);
      cell.SetAlpha(static_cast<int>(effects_.Grid()[c][r]));
      cell.Draw(parts_.host.LayerDevice(), kCell * c, kCell * r, kCell, kCell);
    }
  }
  effects_.SetEffectTimer(effects_.EffectTimer() - static_cast<float>(parts_.host.LayerFrameMs()));
  if (effects_.EffectTimer() < 0) {
    bg_wipe_running = 0;
    // Only the effect wait ends here: a story that meanwhile waits for
    // something else (a page under a black-out, a choice) keeps waiting.
    state_.EndEffectWait();
    SwitchBGChannel();
    parts_.pictures.SetBGAlpha(255);
  }
}

// The current channel with its rows shifted sideways on a sine; each cell
// is a free quad whose top and bottom edges follow their rows.
void CBgLayer::DrawWave() {
  const float phase = std::fmod(effects_.EffectTimer(), 360.0f);
  float shift[kGridRows + 1];
  for (int r = 0; r <= kGridRows; ++r) {
    shift[r] = std::sin((static_cast<float>(r) * effects_.WaveRowStep() + phase) * kWaveRadiansPerDegree) *
               effects_.WaveAmplitude() * 0.001f;
  }
  const int current = bg_channel;
  CGfxDevice* device = parts_.host.LayerDevice();
  for (int r = 0; r < kGridRows; ++r) {
    const float top = kCell * r;
    const float bottom = top + kCell;
    for (int c = 0; c < kGridColumns; ++c) {
      const float left = kCell * c;
      parts_.pictures.BgCell(current, c, r)
          .DrawQuad(device, left + shift[r], top, left + kCell + shift[r], top, left + shift[r + 1], bottom,
                    left + kCell + shift[r + 1], bottom);
    }
  }
}

void CBgLayer::UpdateSlide() {
  const int p = static_cast<int>(bg_slide_moved);
  float shown_dx = 0, shown_dy = 0, new_dx = 0, new_dy = 0;
  float distance = CLayerPictures::kBgHeight;
  switch (bg_slide_direction) {
    case 1:  // down
      shown_dy = static_cast<float>(p);
      new_dy = static_cast<float>(p - CLayerPictures::kBgHeight);
      break;
    case 2:  // left
      shown_dx = static_cast<float>(-p);
      new_dx = static_cast<float>(CLayerPictures::kBgWidth - p);
      distance = CLayerPictures::kBgWidth;
      break;
    case 3:  // right
      shown_dx = static_cast<float>(p);
      new_dx = static_cast<float>(p - CLayerPictures::kBgWidth);
      distance = CLayerPictures::kBgWidth;
      break;
    default:  // up
      shown_dy = static_cast<float>(-p);
      new_dy = static_cast<float>(CLayerPictures::kBgHeight - p);
      break;
  }
  const bool shown_is_0 = bg_channel == 0;
  DrawChannel(0, shown_is_0 ? shown_dx : new_dx, shown_is_0 ? shown_dy : new_dy);
  DrawChannel(1, shown_is_0 ? new_dx : shown_dx, shown_is_0 ? new_dy : shown_dy);

  if (bg_slide_moved >= distance) {
    bg_slide_running = 0;
    state_.SetSlidePending(false);
    state_.EndEffect();
    SwitchBGChannel();
    return;
  }
  if (parts_.host.LayerEffectsPaused()) return;
  bg_slide_moved += static_cast<float>(EffectStep()) * bg_slide_speed;
  if (bg_slide_sync != 0 && EffectsFinishNow()) bg_slide_moved = distance;
  bg_slide_moved = std::min(bg_slide_moved, distance);
}

CBgLayer::CBgLayer(const LayerParts& parts) : parts_(parts), state_(parts.state), effects_(parts.effects) {}

void CBgLayer::ResetBGFade() {
  parts_.pictures.SetBGAlpha(255);
  bg_fade_running = 0;
  bg_fade_alpha = 0;
  bg_fade_rate = 0;
  bg_fade_remaining = 0;
  bg_channel = 0;
}

void CBgLayer::UpdateBGLayer() {
  if (parts_.host.LayerMoviePlaying()) return;
  if (bg_fade_running != 0) {
    UpdateCrossFade();
    return;
  }
  if (bg_wipe_running != 0) UpdateWipe();
  if (parts_.history.Live().bg_wave != 0) {
    DrawWave();
    return;
  }
  if (bg_slide_running != 0) {
    UpdateSlide();
    return;
  }
  DrawChannel(bg_channel, static_cast<float>(effects_.QuakeDx()), static_cast<float>(effects_.QuakeDy()));
}

void CBgLayer::StopEffects() {
  bg_fade_running = 0;
  bg_slide_running = 0;
  bg_wipe_running = 0;
}

void CBgLayer::UpdateWave() {
  CScreenEffects& effects = effects_;
  if (std::fabs(effects.WaveAmplitude()) < 1000.0f * effects.WaveTargetAmplitude())
    effects.SetWaveAmplitude(effects.WaveAmplitude() +
                             static_cast<float>(parts_.host.LayerFrameMs()) * effects.WaveTargetAmplitude() * 0.1f);
  effects.SetEffectTimer(effects.EffectTimer() - static_cast<float>(parts_.host.LayerFrameMs()));
  if (effects.EffectTimer() < 0) {
    parts_.history.Live().bg_wave = 0;
    parts_.history.Live().chr_wave = 0;
    // As every effect's end: only the effect wait ends.
    state_.EndEffectWait();
  }
}
