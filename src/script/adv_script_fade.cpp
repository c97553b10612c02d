// What the story frame draws over the whole scene: the screen fades of the
// effect commands (white and black in and out, the three-band wipes and
// the page turns) and the strips that cover the edge a quake exposes.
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
#include <algorithm>

#include "app/adv.h"

namespace {

int GridPointAlpha(const CADV& adv, int c, int r) {
  c = std::min(c, CADV::kGridColumns - 1);
  r = std::min(r, CADV::kGridRows - 1);
  return static_cast<int>(adv.Story().Effects().Grid()[c][r]);
}

}  // namespace

void CADV::UpdateScreenFade() {
  CScreenEffects& effects = Story().Effects();
  CStoryState& state = Story().State();
  // Fades keep the plain rate during the ending; effect speed 1 doubles it.
  const float step = static_cast<float>(LayerEffectStep());
  const int32_t kind = effects.FadeKind();

  if (kind >= CScreenEffects::kFadeWhiteIn && kind <= CScreenEffects::kFadeBlackOut) {
    const bool fading_in = kind == CScreenEffects::kFadeWhiteIn || kind == CScreenEffects::kFadeBlackIn;
    CSprite& quad = kind <= CScreenEffects::kFadeWhiteOut ? Kit().WhiteQuad() : Kit().FadeQuad();
    quad.SetAlpha(fading_in ? 255 - effects.FadeValue() : effects.FadeValue());
    quad.Draw(device, 0, 0, kScreenWidth, kScreenHeight);
    if (effects.FadeValue() > 255) {
      state.EndEffectWait();
      if (fading_in) effects.SetFadeOn(false);
    } else {
      effects.SetFadeTime(effects.FadeTime() + step);
    }
    effects.SetFadeValue(static_cast<int32_t>(effects.FadeTime() * effects.FadeRate()));
    return;
  }

  if (kind < CScreenEffects::kFadeWipeIn || kind > CScreenEffects::kFadePageOut) return;
  const bool rising = kind == CScreenEffects::kFadeWipeOut || kind == CScreenEffects::kFadePageOut;
  const float move = step * effects.EffectRate();
  for (auto& column : effects.Grid()) {
    for (float& value : column) value += rising ? move : -move;
  }
  for (int r = 0; r < kGridRows; ++r) {
    for (int c = 0; c < kGridColumns; ++c) {
      Kit().FadeQuad().SetCornerAlpha(CSprite::kTopLeft, GridPointAlpha(*this, c, r));
      Kit().FadeQuad().SetCornerAlpha(CSprite::kTopRight, GridPointAlpha(*this, c + 1, r));
      Kit().FadeQuad().SetCornerAlpha(CSprite::kBottomLeft, GridPointAlpha(*this, c, r + 1));
      Kit().FadeQuad().SetCornerAlpha(CSprite::kBottomRight, GridPointAlpha(*this, c + 1, r + 1));
      Kit().FadeQuad().Draw(device, static_cast<float>(kLayerCell * c), static_cast<float>(kLayerCell * r), kLayerCell,
                     kLayerCell);
    }
  }
  if (effects.EffectTimer() < 0) {
    state.EndEffectWait();
    if (!rising) {
      effects.SetFadeOn(false);
    } else {
      // The scene under the black: a blank background, every character
      // slot's shown buffer empty, the message window hidden by the script.
      SubBGLoadFromPNG("SYSTEM\\blank.png", Story().Bg().Channel());
      for (int slot = 0; slot < kChrSlots; ++slot) UploadChrImage(slot, Story().Chr().Shown(slot));
      Kit().FadeQuad().SetAlpha(255);
      effects.SetFadeKind(CScreenEffects::kFadeBlackOut);
      // From the next frame on this is a finished black-out: it keeps the
      // screen covered until an in fade, whatever an earlier fade left in
      // the fade's time and rate (the value is worked out from them).
      effects.SetFadeRate(1.0f);
      effects.SetFadeTime(256.0f);
      effects.SetFadeValue(256);
      window_alpha = 0.0f;
      window_hidden_by_script = 1;
      textbox.PutText(-1);
      textbox.ShowNameWindow(0);
    }
  }
  effects.SetEffectTimer(effects.EffectTimer() - step);
}

void CADV::DrawQuakeStrips() {
  CScreenEffects& effects = Story().Effects();
  if (effects.QuakeDirection() == 1) {
    // Horizontal: the side the picture moved away from.
    if (effects.QuakeDx() < 0) {
      Kit().FadeQuad().Draw(device, static_cast<float>(kScreenWidth + effects.QuakeDx()), 0, 32, kScreenHeight);
    } else {
      Kit().FadeQuad().Draw(device, 0, 0, static_cast<float>(effects.QuakeDx()), kScreenHeight);
    }
  } else {
    if (effects.QuakeDy() < 0) {
      Kit().FadeQuad().Draw(device, 0, static_cast<float>(kScreenHeight + effects.QuakeDy()), kScreenWidth, 32);
    } else {
      Kit().FadeQuad().Draw(device, 0, 0, kScreenWidth, static_cast<float>(effects.QuakeDy()));
    }
  }
}
