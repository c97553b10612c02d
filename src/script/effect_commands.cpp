// The screen-effect commands: the quake, the fades to and from white and
// black, the three-band wipes and the page turns.
//
// Each reads the one token after it, sets up its effect and starts the
// effect wait (ScriptState 4 and the effect-busy flag); the story frame's
// drawing step draws the effect over the scene and ends the wait. A
// duration of 0 or less sets the effect up at its end, so that the drawing
// step of the same frame finishes it: the story never waits on an effect
// that cannot run out.
#include "script/effect_commands.h"

#include <string>

#include "resources/interface_kit.h"
#include "script/script_command.h"
#include "script/script_number.h"
#include "script/story.h"

CEffectCommands::CEffectCommands(CStory& story, CInterfaceKit& kit, CMessageWindow& window, CStoryFrame& story_frame,
                                 IEffectPictures& pictures)
    : story_(story), kit_(kit), window_(window), story_frame_(story_frame), pictures_(pictures) {}

void CEffectCommands::ClearScreenEffects() {
  story_.Effects().Clear();
  story_.State().EndEffect();
  kit_.FadeQuad().SetAlpha(255);
  kit_.WhiteQuad().SetAlpha(255);
  story_.Animation().Clear();
}

ScriptNext CEffectCommands::StartScreenFade(int32_t kind, float units) {
  story_.Effects().StartScreenFade(kind, units, ScriptDecimal(story_.Interpreter().Tokens().NextToken()));
  return ScriptNext::kReturn;
}

ScriptNext CEffectCommands::StartGridEffect(int32_t kind) {
  CScreenEffects& effects = story_.Effects();
  effects.SetUpEffectGrid(kind, ScriptDecimal(story_.Interpreter().Tokens().NextToken()));
  const bool fading_in = kind == CScreenEffects::kFadeWipeIn || kind == CScreenEffects::kFadePageIn;
  if (fading_in) {
    // The picture that comes out is the one @bg_load put into the other
    // channel.
    story_.Bg().SwitchBGChannel();
    if (story_.Bg().Channel() == 1) pictures_.SetBgAlpha(255);
  }
  effects.SetFadeOn(true);
  effects.SetFadeKind(kind);
  story_.State().StartEffectWait();
  return ScriptNext::kReturn;
}

ScriptNext CEffectCommands::EffectQuakeCommand(std::string& token) {
  const std::string argument = story_.Interpreter().Tokens().NextToken();
  const size_t comma = argument.find(',');
  if (comma == std::string::npos) {
    story_.Interpreter().LogScriptArgumentError(token, argument);
    return ScriptNext::kReturn;
  }
  story_.Effects().StartQuake(argument.substr(0, comma), ScriptDecimal(argument.substr(comma + 1)));
  return ScriptNext::kReturn;
}

ScriptNext CEffectCommands::EffectWhiteOutCommand(std::string&) {
  return StartScreenFade(CScreenEffects::kFadeWhiteOut, 255.0f);
}
ScriptNext CEffectCommands::EffectWhiteInCommand(std::string&) {
  return StartScreenFade(CScreenEffects::kFadeWhiteIn, 255.0f);
}
ScriptNext CEffectCommands::EffectBlackOutCommand(std::string&) {
  return StartScreenFade(CScreenEffects::kFadeBlackOut, 256.0f);
}
ScriptNext CEffectCommands::EffectBlackInCommand(std::string&) {
  return StartScreenFade(CScreenEffects::kFadeBlackIn, 256.0f);
}
ScriptNext CEffectCommands::EffectWipeOutCommand(std::string&) { return StartGridEffect(CScreenEffects::kFadeWipeOut); }
ScriptNext CEffectCommands::EffectWipeInCommand(std::string&) { return StartGridEffect(CScreenEffects::kFadeWipeIn); }
ScriptNext CEffectCommands::EffectPageOutCommand(std::string&) { return StartGridEffect(CScreenEffects::kFadePageOut); }
ScriptNext CEffectCommands::EffectPageInCommand(std::string&) { return StartGridEffect(CScreenEffects::kFadePageIn); }
