// The screen-effect commands: the quake, the fades to and from white and
// black, the three-band wipes and the page turns.
//
// Each reads the one token after it, sets up its effect and starts the
// effect wait (ScriptState 4 and the effect-busy flag); the story frame's
// drawing step draws the effect over the scene and ends the wait. A
// duration of 0 or less sets the effect up at its end, so that the drawing
// step of the same frame finishes it: the story never waits on an effect
// that cannot run out.
#include <string>

#include "app/adv.h"
#include "script/script_command.h"
#include "script/script_number.h"

namespace {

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

}  // namespace

void CADV::ClearScreenEffects() {
  CScreenEffects& effects = Story().Effects();
  effects.SetFadeOn(false);
  effects.SetFadeKind(CScreenEffects::kFadeWhiteIn);
  effects.SetFadeRate(0);
  effects.SetFadeTime(0);
  effects.SetFadeValue(0);
  for (auto& column : effects.Grid()) {
    for (float& value : column) value = 0;
  }
  effects.SetEffectTimer(0);
  effects.SetEffectRate(0);
  effects.SetQuakeRunning(false);
  effects.SetQuakeElapsed(0);
  effects.SetQuakeDuration(0);
  effects.SetQuakeOffset(0, 0);
  Story().State().EndEffect();
  Kit().FadeQuad().SetAlpha(255);
  Kit().WhiteQuad().SetAlpha(255);
  anime_running = 0;
  anime_paused = 0;
  anime_entry = 0;
}

ScriptNext CADV::StartScreenFade(int32_t kind, float units) {
  CScreenEffects& effects = Story().Effects();
  const int32_t duration = ScriptDecimal(script.NextToken());
  effects.SetFadeOn(true);
  effects.SetFadeKind(kind);
  if (duration > 0) {
    effects.SetFadeRate(units / static_cast<float>(duration));
    effects.SetFadeTime(0);
    effects.SetFadeValue(0);
  } else {
    // Already past its end: an in fade uncovers the screen, an out fade
    // covers it, both in this frame's drawing step.
    effects.SetFadeRate(1.0f);
    effects.SetFadeTime(256.0f);
    effects.SetFadeValue(256);
  }
  Story().State().StartEffectWait();
  return ScriptNext::kReturn;
}

void CADV::SetUpEffectGrid(int32_t kind, int32_t duration) {
  CScreenEffects& effects = Story().Effects();
  const bool page = kind == CScreenEffects::kFadePageIn || kind == CScreenEffects::kFadePageOut;
  const bool fading_in = kind == CScreenEffects::kFadeWipeIn || kind == CScreenEffects::kFadePageIn;
  for (int c = 0; c < kGridColumns; ++c) {
    for (int r = 0; r < kGridRows; ++r) {
      const float delay = GridDelay(kind, c, r);
      float value = fading_in ? 255.0f + delay : -delay;
      // With no time to run the grid starts where it would end: wholly
      // clear (in) or wholly black (out), and the timer has run out.
      if (duration <= 0) value = fading_in ? 0.0f : 255.0f;
      effects.Grid()[c][r] = value;
    }
  }
  if (duration > 0) {
    effects.SetEffectTimer(static_cast<float>(duration));
    effects.SetEffectRate((page ? kPageUnits : kWipeUnits) / static_cast<float>(duration));
  } else {
    effects.SetEffectTimer(-1.0f);
    effects.SetEffectRate(0);
  }
}

ScriptNext CADV::StartGridEffect(int32_t kind) {
  CScreenEffects& effects = Story().Effects();
  SetUpEffectGrid(kind, ScriptDecimal(script.NextToken()));
  const bool fading_in = kind == CScreenEffects::kFadeWipeIn || kind == CScreenEffects::kFadePageIn;
  if (fading_in) {
    // The picture that comes out is the one @bg_load put into the other
    // channel.
    Story().Bg().SwitchBGChannel();
    if (Story().Bg().Channel() == 1) SetBGAlpha(255);
  }
  effects.SetFadeOn(true);
  effects.SetFadeKind(kind);
  Story().State().StartEffectWait();
  return ScriptNext::kReturn;
}

ScriptNext CADV::EffectQuakeCommand(std::string& token) {
  CScreenEffects& effects = Story().Effects();
  const std::string argument = script.NextToken();
  const size_t comma = argument.find(',');
  if (comma == std::string::npos) {
    LogScriptArgumentError(token, argument);
    return ScriptNext::kReturn;
  }
  const std::string direction = argument.substr(0, comma);
  if (direction == "ver") effects.SetQuakeDirection(0);
  if (direction == "hor") effects.SetQuakeDirection(1);
  // Any other word shakes the way the previous quake did. A duration of 0
  // or less ends the quake at its first update.
  effects.SetQuakeElapsed(0);
  effects.SetQuakeDuration(ScriptDecimal(argument.substr(comma + 1)));
  effects.SetQuakeCycles(20);
  // Under a finished white-out or black-out the quake's wait ends at once;
  // the quake only moves while the story waits for an effect, so a quake
  // left running there would come back to shake the scene in the next
  // effect. Unseen, it ends with its wait.
  const int32_t fade_kind = effects.FadeKind();
  const bool covered = effects.FadeOn() &&
                       (fade_kind == CScreenEffects::kFadeWhiteOut || fade_kind == CScreenEffects::kFadeBlackOut) &&
                       effects.FadeValue() > 255;
  effects.SetQuakeRunning(!covered);
  Story().State().StartEffectWait();
  return ScriptNext::kReturn;
}

ScriptNext CADV::EffectWhiteOutCommand(std::string&) { return StartScreenFade(CScreenEffects::kFadeWhiteOut, 255.0f); }
ScriptNext CADV::EffectWhiteInCommand(std::string&) { return StartScreenFade(CScreenEffects::kFadeWhiteIn, 255.0f); }
ScriptNext CADV::EffectBlackOutCommand(std::string&) { return StartScreenFade(CScreenEffects::kFadeBlackOut, 256.0f); }
ScriptNext CADV::EffectBlackInCommand(std::string&) { return StartScreenFade(CScreenEffects::kFadeBlackIn, 256.0f); }
ScriptNext CADV::EffectWipeOutCommand(std::string&) { return StartGridEffect(CScreenEffects::kFadeWipeOut); }
ScriptNext CADV::EffectWipeInCommand(std::string&) { return StartGridEffect(CScreenEffects::kFadeWipeIn); }
ScriptNext CADV::EffectPageOutCommand(std::string&) { return StartGridEffect(CScreenEffects::kFadePageOut); }
ScriptNext CADV::EffectPageInCommand(std::string&) { return StartGridEffect(CScreenEffects::kFadePageIn); }
