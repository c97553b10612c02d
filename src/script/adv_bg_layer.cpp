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
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/adv.h"
#include "base/log.h"
#include "platform/platform_clock.h"
#include "resources/sjis_text.h"
#include "script/bg_layer.h"
#include "script/story.h"

namespace {

constexpr float kCell = CLayerPictures::kLayerCell;
// Degrees to radians as the wave has always converted them.
constexpr float kWaveRadiansPerDegree = 0.017453289f;

// Every cell of the channel at its square, moved by (dx, dy).
void DrawChannel(CADV& adv, int channel, float dx, float dy) {
  for (int r = 0; r < CADV::kGridRows; ++r) {
    for (int c = 0; c < CADV::kGridColumns; ++c) {
      adv.LayerPictures().BgCell(channel, c, r).Draw(adv.device, kCell * c + dx, kCell * r + dy, kCell, kCell);
    }
  }
}

// The cross-fade and the slide stand still while the system menu or a
// confirm dialog is open or the player has hidden the message window.
bool EffectsPaused(const CADV& adv) {
  return adv.SystemMenu().MenuOpen() || adv.MessageWindow().HiddenByPlayer() || adv.frame_input.DialogOpen();
}

}  // namespace

void CBgLayer::UpdateCrossFade() {
  if (bg_fade_remaining < 1) {
    adv_.LayerPictures().SetChannelAlpha(1, bg_channel == 1 ? 0 : 255);
    bg_fade_alpha = 0;
    bg_fade_remaining = 0;
    bg_fade_running = 0;
    state_.EndEffect();
    SwitchBGChannel();
  } else {
    float alpha = static_cast<float>(bg_fade_remaining) * bg_fade_rate;
    if (bg_channel == 0) alpha = 255.0f - alpha;
    bg_fade_alpha = alpha;
    adv_.LayerPictures().SetChannelAlpha(1, static_cast<int>(alpha));
  }
  if (!EffectsPaused(adv_)) {
    if (adv_.LayerEffectsFinishNow()) {
      bg_fade_remaining = 0;
    } else {
      bg_fade_remaining -= static_cast<int32_t>(adv_.LayerEffectStep());
    }
  }
  DrawChannel(adv_, 0, 0, 0);
  DrawChannel(adv_, 1, 0, 0);
}

// The wipe: the other channel opaque under the current one, whose cells
// take the alpha of their grid values as these fall.
void CBgLayer::UpdateWipe() {
  const int step = static_cast<int>(static_cast<float>(adv_.frame_ms) * effects_.EffectRate());
  for (auto& column : effects_.Grid()) {
    for (float& value : column) value -= static_cast<float>(step);
  }
  const int current = bg_channel;
  const int other = current == 0 ? 1 : 0;
  adv_.LayerPictures().SetChannelAlpha(other, 255);
  DrawChannel(adv_, other, 0, 0);
  for (int r = 0; r < CADV::kGridRows; ++r) {
    for (int c = 0; c < CADV::kGridColumns; ++c) {
      CSprite& cell = adv_.LayerPictures().BgCell(current, c, r);
      cell.SetAlpha(static_cast<int>(effects_.Grid()[c][r]));
      cell.Draw(adv_.device, kCell * c, kCell * r, kCell, kCell);
    }
  }
  effects_.SetEffectTimer(effects_.EffectTimer() - static_cast<float>(adv_.frame_ms));
  if (effects_.EffectTimer() < 0) {
    bg_wipe_running = 0;
    // Only the effect wait ends here: a story that meanwhile waits for
    // something else (a page under a black-out, a choice) keeps waiting.
    state_.EndEffectWait();
    SwitchBGChannel();
    adv_.SetBGAlpha(255);
  }
}

// The current channel with its rows shifted sideways on a sine; each cell
// is a free quad whose top and bottom edges follow their rows.
void CBgLayer::DrawWave() {
  const float phase = std::fmod(effects_.EffectTimer(), 360.0f);
  float shift[CADV::kGridRows + 1];
  for (int r = 0; r <= CADV::kGridRows; ++r) {
    shift[r] = std::sin((static_cast<float>(r) * effects_.WaveRowStep() + phase) * kWaveRadiansPerDegree) *
               effects_.WaveAmplitude() * 0.001f;
  }
  const int current = bg_channel;
  for (int r = 0; r < CADV::kGridRows; ++r) {
    const float top = kCell * r;
    const float bottom = top + kCell;
    for (int c = 0; c < CADV::kGridColumns; ++c) {
      const float left = kCell * c;
      adv_.LayerPictures()
          .BgCell(current, c, r)
          .DrawQuad(adv_.device, left + shift[r], top, left + kCell + shift[r], top, left + shift[r + 1], bottom,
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
  DrawChannel(adv_, 0, shown_is_0 ? shown_dx : new_dx, shown_is_0 ? shown_dy : new_dy);
  DrawChannel(adv_, 1, shown_is_0 ? new_dx : shown_dx, shown_is_0 ? new_dy : shown_dy);

  if (bg_slide_moved >= distance) {
    bg_slide_running = 0;
    state_.SetSlidePending(false);
    state_.EndEffect();
    SwitchBGChannel();
    return;
  }
  if (EffectsPaused(adv_)) return;
  bg_slide_moved += static_cast<float>(adv_.LayerEffectStep()) * bg_slide_speed;
  if (bg_slide_sync != 0 && adv_.LayerEffectsFinishNow()) bg_slide_moved = distance;
  bg_slide_moved = std::min(bg_slide_moved, distance);
}

void CADV::BGCHR_Init() {
  layer_pictures_.Init(device, *GetClock(), Story());

  // The message window: its page cleared, placed across the bottom of the
  // screen, its name plate off; shown by neither side.
  MessageWindow().StartState();
  Story().State().SetScript(CStoryState::kScriptTimedChoice);

  // The movie quad covers the screen; the movie texture's rows run
  // bottom-up, so the top of the screen takes its last row.
  const float xs[4] = {0, kScreenWidth, 0, kScreenWidth};
  const float ys[4] = {0, 0, kScreenHeight, kScreenHeight};
  const float us[4] = {0, 1, 0, 1};
  const float vs[4] = {1, 1, 0, 0};
  for (int i = 0; i < 4; ++i) movie_quad[i] = SpriteVertex{xs[i], ys[i], gSpriteZ, 1.0f, 0xFFFFFFFFu, 0, us[i], vs[i]};

  Story().History().SetRollbackEnabled(true);
}

bool CADV::SubBGLoadFromPNG(const std::string& member, int channel) {
  return layer_pictures_.SubBGLoadFromPNG(member, channel, *GetClock());
}

CBgLayer::CBgLayer(CADV& adv, CStoryState& state, CScreenEffects& effects)
    : adv_(adv), state_(state), effects_(effects) {}

void CBgLayer::ResetBGFade() {
  adv_.SetBGAlpha(255);
  bg_fade_running = 0;
  bg_fade_alpha = 0;
  bg_fade_rate = 0;
  bg_fade_remaining = 0;
  bg_channel = 0;
}

uint32_t CADV::LayerEffectStep() const {
  if (!Story().State().Ending() && Settings().Record().effect_speed == 1) return frame_ms * 2;
  return frame_ms;
}

bool CADV::LayerEffectsFinishNow() const {
  const CStoryState& state = Story().State();
  return !state.Ending() && (state.SkipKey() || Settings().Record().effect_speed == 2);
}

void CBgLayer::UpdateBGLayer() {
  if (adv_.movie_playing != 0) return;
  gLastSpriteTexture = nullptr;
  if (bg_fade_running != 0) {
    UpdateCrossFade();
    return;
  }
  if (bg_wipe_running != 0) UpdateWipe();
  if (adv_.Story().History().Live().bg_wave != 0) {
    DrawWave();
    return;
  }
  if (bg_slide_running != 0) {
    UpdateSlide();
    return;
  }
  DrawChannel(adv_, bg_channel, static_cast<float>(effects_.QuakeDx()), static_cast<float>(effects_.QuakeDy()));
}

void CBgLayer::StopEffects() {
  bg_fade_running = 0;
  bg_slide_running = 0;
  bg_wipe_running = 0;
}

void CADV::UpdateWave() {
  CScreenEffects& effects = Story().Effects();
  if (std::fabs(effects.WaveAmplitude()) < 1000.0f * effects.WaveTargetAmplitude())
    effects.SetWaveAmplitude(effects.WaveAmplitude() +
                             static_cast<float>(frame_ms) * effects.WaveTargetAmplitude() * 0.1f);
  effects.SetEffectTimer(effects.EffectTimer() - static_cast<float>(frame_ms));
  if (effects.EffectTimer() < 0) {
    Story().History().Live().bg_wave = 0;
    Story().History().Live().chr_wave = 0;
    // As every effect's end: only the effect wait ends.
    Story().State().EndEffectWait();
  }
}
