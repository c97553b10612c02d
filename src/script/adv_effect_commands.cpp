// The screen-effect commands: the quake, the fades to and from white and
// black, the three-band wipes and the page turns.
//
// Each reads the one token after it, sets up its effect and starts the
// effect wait (ScriptState 4 and effect_busy); the story frame's drawing
// step draws the effect over the scene and ends the wait. A duration of 0
// or less sets the effect up at its end, so that the drawing step of the
// same frame finishes it: the story never waits on an effect that cannot
// run out.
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
  if (kind == CADV::kFadePageIn || kind == CADV::kFadePageOut) return 10.0f * static_cast<float>(c + r);
  const bool outer_band = r < 12 || r >= 26;
  return 10.0f * static_cast<float>(outer_band ? 49 - c : c);
}

}  // namespace

void CADV::ClearScreenEffects() {
  screen_fade_on = 0;
  screen_fade_kind = kFadeWhiteIn;
  screen_fade_rate = 0;
  screen_fade_time = 0;
  fade_value = 0;
  for (auto& column : effect_grid) {
    for (float& value : column) value = 0;
  }
  effect_timer = 0;
  effect_rate = 0;
  quake_running = 0;
  quake_elapsed = 0;
  quake_duration = 0;
  quake_dx = 0;
  quake_dy = 0;
  effect_busy = 0;
  fade_quad.SetAlpha(255);
  white_quad.SetAlpha(255);
  anime_running = 0;
  anime_paused = 0;
  anime_entry = 0;
}

ScriptNext CADV::StartScreenFade(int32_t kind, float units) {
  const int32_t duration = ScriptDecimal(script.NextToken());
  screen_fade_on = 1;
  screen_fade_kind = kind;
  if (duration > 0) {
    screen_fade_rate = units / static_cast<float>(duration);
    screen_fade_time = 0;
    fade_value = 0;
  } else {
    // Already past its end: an in fade uncovers the screen, an out fade
    // covers it, both in this frame's drawing step.
    screen_fade_rate = 1.0f;
    screen_fade_time = 256.0f;
    fade_value = 256;
  }
  ScriptState = kScriptEffect;
  effect_busy = 1;
  return ScriptNext::kReturn;
}

void CADV::SetUpEffectGrid(int32_t kind, int32_t duration) {
  const bool page = kind == kFadePageIn || kind == kFadePageOut;
  const bool fading_in = kind == kFadeWipeIn || kind == kFadePageIn;
  for (int c = 0; c < kGridColumns; ++c) {
    for (int r = 0; r < kGridRows; ++r) {
      const float delay = GridDelay(kind, c, r);
      float value = fading_in ? 255.0f + delay : -delay;
      // With no time to run the grid starts where it would end: wholly
      // clear (in) or wholly black (out), and the timer has run out.
      if (duration <= 0) value = fading_in ? 0.0f : 255.0f;
      effect_grid[c][r] = value;
    }
  }
  if (duration > 0) {
    effect_timer = static_cast<float>(duration);
    effect_rate = (page ? kPageUnits : kWipeUnits) / static_cast<float>(duration);
  } else {
    effect_timer = -1.0f;
    effect_rate = 0;
  }
}

ScriptNext CADV::StartGridEffect(int32_t kind) {
  SetUpEffectGrid(kind, ScriptDecimal(script.NextToken()));
  const bool fading_in = kind == kFadeWipeIn || kind == kFadePageIn;
  if (fading_in) {
    // The picture that comes out is the one @bg_load put into the other
    // channel.
    SwitchBGChannel();
    if (bg_channel == 1) SetBGAlpha(255);
  }
  screen_fade_on = 1;
  screen_fade_kind = kind;
  ScriptState = kScriptEffect;
  effect_busy = 1;
  return ScriptNext::kReturn;
}

ScriptNext CADV::EffectQuakeCommand(std::string& token) {
  const std::string argument = script.NextToken();
  const size_t comma = argument.find(',');
  if (comma == std::string::npos) {
    LogScriptArgumentError(token, argument);
    return ScriptNext::kReturn;
  }
  const std::string direction = argument.substr(0, comma);
  if (direction == "ver") quake_direction = 0;
  if (direction == "hor") quake_direction = 1;
  // Any other word shakes the way the previous quake did. A duration of 0
  // or less ends the quake at its first update.
  quake_elapsed = 0;
  quake_duration = ScriptDecimal(argument.substr(comma + 1));
  quake_cycles = 20;
  // Under a finished white-out or black-out the quake's wait ends at once;
  // the quake only moves while the story waits for an effect, so a quake
  // left running there would come back to shake the scene in the next
  // effect. Unseen, it ends with its wait.
  const bool covered = screen_fade_on != 0 && (screen_fade_kind == kFadeWhiteOut || screen_fade_kind == kFadeBlackOut) &&
                       fade_value > 255;
  quake_running = covered ? 0 : 1;
  ScriptState = kScriptEffect;
  effect_busy = 1;
  return ScriptNext::kReturn;
}

ScriptNext CADV::EffectWhiteOutCommand(std::string&) { return StartScreenFade(kFadeWhiteOut, 255.0f); }
ScriptNext CADV::EffectWhiteInCommand(std::string&) { return StartScreenFade(kFadeWhiteIn, 255.0f); }
ScriptNext CADV::EffectBlackOutCommand(std::string&) { return StartScreenFade(kFadeBlackOut, 256.0f); }
ScriptNext CADV::EffectBlackInCommand(std::string&) { return StartScreenFade(kFadeBlackIn, 256.0f); }
ScriptNext CADV::EffectWipeOutCommand(std::string&) { return StartGridEffect(kFadeWipeOut); }
ScriptNext CADV::EffectWipeInCommand(std::string&) { return StartGridEffect(kFadeWipeIn); }
ScriptNext CADV::EffectPageOutCommand(std::string&) { return StartGridEffect(kFadePageOut); }
ScriptNext CADV::EffectPageInCommand(std::string&) { return StartGridEffect(kFadePageIn); }
