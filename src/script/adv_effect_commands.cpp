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

void CADV::ClearScreenEffects() {
  Story().Effects().Clear();
  Story().State().EndEffect();
  Kit().FadeQuad().SetAlpha(255);
  Kit().WhiteQuad().SetAlpha(255);
  Story().Animation().Clear();
}

ScriptNext CADV::StartScreenFade(int32_t kind, float units) {
  Story().Effects().StartScreenFade(kind, units, ScriptDecimal(Story().Interpreter().Tokens().NextToken()));
  return ScriptNext::kReturn;
}

ScriptNext CADV::StartGridEffect(int32_t kind) {
  CScreenEffects& effects = Story().Effects();
  effects.SetUpEffectGrid(kind, ScriptDecimal(Story().Interpreter().Tokens().NextToken()));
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
  const std::string argument = Story().Interpreter().Tokens().NextToken();
  const size_t comma = argument.find(',');
  if (comma == std::string::npos) {
    Story().Interpreter().LogScriptArgumentError(token, argument);
    return ScriptNext::kReturn;
  }
  Story().Effects().StartQuake(argument.substr(0, comma), ScriptDecimal(argument.substr(comma + 1)));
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
