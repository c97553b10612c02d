// The command table of the interpreter, in dispatch order: the first row
// whose word matches the token runs (see script/script_command.h).
#include "script/script_command.h"

#include "script/effect_commands.h"
#include "script/interpreter.h"
#include "script/story.h"
#include "script/text_commands.h"

namespace {

constexpr ScriptMatch kWord = ScriptMatch::kWord;
constexpr ScriptMatch kContains = ScriptMatch::kContains;
constexpr ScriptArgs kNone = ScriptArgs::kNone;
constexpr ScriptArgs kOneToken = ScriptArgs::kOneToken;
constexpr ScriptArgs kBlock = ScriptArgs::kBlock;
constexpr ScriptNext kContinues = ScriptNext::kContinue;
constexpr ScriptNext kReturns = ScriptNext::kReturn;

// Each command runs on the area it belongs to, asked of the story (or the
// areas handed to the run) at every call.

// A command of the story's scene history.
template <ScriptNext (CSceneHistory::*Command)(std::string& token)>
ScriptNext HistoryCommand(const ScriptCommandAreas& areas, std::string& token) {
  return (areas.story.History().*Command)(token);
}

// A command of the story's choices.
template <ScriptNext (CChoices::*Command)(std::string& token)>
ScriptNext ChoiceCommand(const ScriptCommandAreas& areas, std::string& token) {
  return (areas.story.Choices().*Command)(token);
}

// A background command that reads the one token after it and returns to
// the frame, and @bg_sync.
template <void (CBgLayer::*Command)(const std::string& command, const std::string& argument)>
ScriptNext RunBgTokenCommand(const ScriptCommandAreas& areas, std::string& token) {
  const std::string argument = areas.story.Interpreter().Tokens().NextToken();
  (areas.story.Bg().*Command)(token, argument);
  return ScriptNext::kReturn;
}
ScriptNext RunBgSyncCommand(const ScriptCommandAreas& areas, std::string& token) {
  return areas.story.Bg().BgSyncCommand(token);
}

// A character command.
template <ScriptNext (CChrLayer::*Command)(std::string& token)>
ScriptNext RunChrCommand(const ScriptCommandAreas& areas, std::string& token) {
  return (areas.story.Chr().*Command)(token);
}

// A sound or movie command of the story's sound state.
template <ScriptNext (CScriptSoundState::*Command)(std::string& token)>
ScriptNext SoundCommand(const ScriptCommandAreas& areas, std::string& token) {
  return (areas.story.Sound().*Command)(token);
}

// A text or window command, and one that clears the wheel of the frame's
// input.
template <ScriptNext (CTextCommands::*Command)(std::string& token)>
ScriptNext TextCommand(const ScriptCommandAreas& areas, std::string& token) {
  return (areas.text.*Command)(token);
}
template <ScriptNext (CTextCommands::*Command)(std::string& token, CInputDevices& input)>
ScriptNext TextInputCommand(const ScriptCommandAreas& areas, std::string& token) {
  return (areas.text.*Command)(token, areas.input);
}

// A screen-effect or animation command, and an animation command that
// starts on the frame's time.
template <ScriptNext (CEffectCommands::*Command)(std::string& token)>
ScriptNext EffectCommand(const ScriptCommandAreas& areas, std::string& token) {
  return (areas.effects.*Command)(token);
}
template <ScriptNext (CEffectCommands::*Command)(std::string& token, uint32_t now_ms)>
ScriptNext TimedEffectCommand(const ScriptCommandAreas& areas, std::string& token) {
  return (areas.effects.*Command)(token, areas.now_ms);
}

}  // namespace

// clang-format off
const ScriptCommandRow kScriptCommands[] = {
    // Text and window commands, the memories flag, the waits and the choices.

    {"@rollback_off", kWord, kNone, kContinues, &HistoryCommand<&CSceneHistory::ScriptRollbackOffCommand>},  // none

    {"@rollback_on", kWord, kNone, kContinues, &HistoryCommand<&CSceneHistory::ScriptRollbackOnCommand>},  // none

    {"@ending_start", kWord, kNone, kReturns, &TextCommand<&CTextCommands::ScriptEndingStartCommand>},  // none

    {"@exit", kWord, kNone, kReturns, &TextCommand<&CTextCommands::ScriptExitCommand>},  // none

    {"@textwindow_fast", kWord, kOneToken, kReturns, &TextInputCommand<&CTextCommands::ScriptTextWindowFastCommand>},  // show or hide

    {"@textwindow_fx1", kWord, kOneToken, kReturns, &TextInputCommand<&CTextCommands::ScriptTextWindowFx1Command>},  // show or hide

    {"@textwindow_fx2", kWord, kOneToken, kReturns, &TextInputCommand<&CTextCommands::ScriptTextWindowFx2Command>},  // show or hide

    {"@textwindow", kWord, kOneToken, kReturns, &TextCommand<&CTextCommands::ScriptTextWindowCommand>},  // show or hide

    {"@text_cls", kWord, kNone, kReturns, &TextCommand<&CTextCommands::ScriptTextClsCommand>},  // none

    {"@def_text", kWord, kBlock, kContinues, &TextCommand<&CTextCommands::ScriptDefTextCommand>},  // block

    {"@font_load", kWord, kOneToken, kReturns, &TextCommand<&CTextCommands::ScriptFontLoadCommand>},  // file

    {"@text,", kContains, kBlock, kReturns, &TextCommand<&CTextCommands::ScriptTextCommand>},  // name number and voices in the token, then a block

    {"@charname_window", kWord, kOneToken, kReturns, &TextCommand<&CTextCommands::ScriptCharNameWindowCommand>},  // show or hide

    {"@text_clear", kWord, kNone, kReturns, &TextCommand<&CTextCommands::ScriptTextClearCommand>},  // none

    {"@OMOIDE_FLAG_SET", kWord, kOneToken, kContinues, nullptr, &CInterpreter::ScriptMemoryFlagCommand},  // number 1..20

    {"@keywait", kWord, kNone, kReturns, &TextCommand<&CTextCommands::ScriptKeyWaitCommand>},  // none

    {"@wait", kWord, kOneToken, kReturns, &TextCommand<&CTextCommands::ScriptWaitCommand>},  // milliseconds

    {"@select", kWord, kBlock, kReturns, &ChoiceCommand<&CChoices::ScriptSelectCommand>},  // block of choices

    {"@battle_select", kWord, kBlock, kReturns, &ChoiceCommand<&CChoices::ScriptBattleSelectCommand>},  // block of choices

    // Background, character, animation and screen-effect commands.

    {"@bg_load", kWord, kOneToken, kReturns, &RunBgTokenCommand<&CBgLayer::BgLoadCommand>},  // file

    {"@bg_change", kWord, kOneToken, kReturns, &RunBgTokenCommand<&CBgLayer::BgChangeCommand>},  // duration

    {"@bg_scroll", kWord, kOneToken, kReturns, &RunBgTokenCommand<&CBgLayer::BgScrollCommand>},  // direction,value

    {"@bg_sync", kWord, kNone, kReturns, &RunBgSyncCommand},  // none

    {"@bg_wipe3", kWord, kOneToken, kReturns, &RunBgTokenCommand<&CBgLayer::BgWipeCommand>},  // value

    {"@bg_raster", kWord, kOneToken, kReturns, &RunBgTokenCommand<&CBgLayer::BgRasterCommand>},  // four numbers

    {"@chr_raster", kWord, kOneToken, kReturns, &RunChrCommand<&CChrLayer::ChrRasterCommand>},  // four numbers

    {"@all_raster", kWord, kOneToken, kReturns, &RunBgTokenCommand<&CBgLayer::AllRasterCommand>},  // four numbers

    {"@chr_load", kWord, kOneToken, kReturns, &RunChrCommand<&CChrLayer::ChrLoadCommand>},  // slot,file

    {"@chr_change", kWord, kOneToken, kReturns, &RunChrCommand<&CChrLayer::ChrChangeCommand>},  // slots,time

    {"@chr_slide_in", kWord, kOneToken, kReturns, &RunChrCommand<&CChrLayer::ChrSlideInCommand>},  // slot,direction,position code,speed

    {"@chr_slide_out", kWord, kOneToken, kReturns, &RunChrCommand<&CChrLayer::ChrSlideOutCommand>},  // slot,direction,speed

    {"@chr_turn", kWord, kOneToken, kReturns, &RunChrCommand<&CChrLayer::ChrTurnCommand>},  // slots,time

    {"@chr_move", kWord, kOneToken, kReturns, &RunChrCommand<&CChrLayer::ChrMoveCommand>},  // slot,position code,speed

    {"@chr_setpos", kWord, kOneToken, kContinues, &RunChrCommand<&CChrLayer::ChrSetPosCommand>},  // slot,position code

    {"@chr_show", kWord, kOneToken, kContinues, &RunChrCommand<&CChrLayer::ChrShowCommand>},  // slot

    {"@chr_hide", kWord, kOneToken, kContinues, &RunChrCommand<&CChrLayer::ChrHideCommand>},  // slot

    {"@chr_fade_in", kWord, kOneToken, kReturns, &RunChrCommand<&CChrLayer::ChrFadeInCommand>},  // slots,time

    {"@chr_fade_out", kWord, kOneToken, kReturns, &RunChrCommand<&CChrLayer::ChrFadeOutCommand>},  // slots,time

    {"@chr_swap_screen", kWord, kOneToken, kContinues, &RunChrCommand<&CChrLayer::ChrSwapScreenCommand>},  // slot

    {"@chr_shadow", kWord, kOneToken, kContinues, &RunChrCommand<&CChrLayer::ChrShadowCommand>},  // slot,on or off

    {"@shadow", kWord, kOneToken, kContinues, &RunChrCommand<&CChrLayer::ShadowCommand>},  // one token

    {"@anime_init", kWord, kNone, kReturns, &EffectCommand<&CEffectCommands::AnimeInitCommand>},  // none

    {"@anime_set", kWord, kOneToken, kContinues, &EffectCommand<&CEffectCommands::AnimeSetCommand>},  // number,pattern,wait

    {"@anime_start", kWord, kNone, kReturns, &TimedEffectCommand<&CEffectCommands::AnimeStartCommand>},  // none

    {"@anime_pause", kWord, kNone, kReturns, &EffectCommand<&CEffectCommands::AnimePauseCommand>},  // none

    {"@anime_play", kWord, kNone, kReturns, &TimedEffectCommand<&CEffectCommands::AnimePlayCommand>},  // none

    {"@anime_stop", kWord, kNone, kReturns, &EffectCommand<&CEffectCommands::AnimeStopCommand>},  // none

    {"@anime_load", kWord, kOneToken, kReturns, &EffectCommand<&CEffectCommands::AnimeLoadCommand>},  // number,file

    {"@effect_quake", kWord, kOneToken, kReturns, &EffectCommand<&CEffectCommands::EffectQuakeCommand>},  // ver or hor,duration

    {"@effect_white_out", kWord, kOneToken, kReturns, &EffectCommand<&CEffectCommands::EffectWhiteOutCommand>},  // duration

    {"@effect_white_in", kWord, kOneToken, kReturns, &EffectCommand<&CEffectCommands::EffectWhiteInCommand>},  // duration

    {"@effect_black_out", kWord, kOneToken, kReturns, &EffectCommand<&CEffectCommands::EffectBlackOutCommand>},  // duration

    {"@effect_black_in", kWord, kOneToken, kReturns, &EffectCommand<&CEffectCommands::EffectBlackInCommand>},  // duration

    {"@effect_wipe3_out", kWord, kOneToken, kReturns, &EffectCommand<&CEffectCommands::EffectWipeOutCommand>},  // duration

    {"@effect_wipe3_in", kWord, kOneToken, kReturns, &EffectCommand<&CEffectCommands::EffectWipeInCommand>},  // duration

    {"@effect_page_out", kWord, kOneToken, kReturns, &EffectCommand<&CEffectCommands::EffectPageOutCommand>},  // duration

    {"@effect_page_in", kWord, kOneToken, kReturns, &EffectCommand<&CEffectCommands::EffectPageInCommand>},  // duration

    // Sound, flow and movie commands; CG-flag blocks and the CG gallery return.

    {"@se_load", kWord, kOneToken, kReturns, &SoundCommand<&CScriptSoundState::ScriptSeLoadCommand>},  // channel,file

    {"@se_play", kWord, kOneToken, kContinues, &SoundCommand<&CScriptSoundState::ScriptSePlayCommand>},  // channel

    {"@se_loop", kWord, kOneToken, kContinues, &SoundCommand<&CScriptSoundState::ScriptSeLoopCommand>},  // channel

    {"@se_stop", kWord, kOneToken, kContinues, &SoundCommand<&CScriptSoundState::ScriptSeStopCommand>},  // channel

    {"@se_volume", kWord, kOneToken, kContinues, &SoundCommand<&CScriptSoundState::ScriptSeVolumeCommand>},  // channel,level

    {"@se_fade_out", kWord, kOneToken, kContinues, &SoundCommand<&CScriptSoundState::ScriptSeFadeOutCommand>},  // channel,speed

    {"@bgm_play", kWord, kOneToken, kReturns, &SoundCommand<&CScriptSoundState::ScriptBgmPlayCommand>},  // file

    {"@bgm_stop", kWord, kOneToken, kContinues, &SoundCommand<&CScriptSoundState::ScriptBgmStopCommand>},  // speed

    {"@load", kWord, kOneToken, kReturns, nullptr, &CInterpreter::ScriptLoadCommand},  // script name

    {"@jump", kWord, kOneToken, kContinues, nullptr, &CInterpreter::ScriptJumpCommand},  // label

    {"@QUIT_TO_OP", kWord, kNone, kReturns, nullptr, &CInterpreter::ScriptQuitToTitleCommand},  // none

    {"@SET_COMMENT", kWord, kOneToken, kReturns, nullptr, &CInterpreter::ScriptSetCommentCommand},  // text

    {"@movie_load", kWord, kOneToken, kReturns, &SoundCommand<&CScriptSoundState::ScriptMovieLoadCommand>},  // file

    {"@movie_play", kWord, kNone, kReturns, &SoundCommand<&CScriptSoundState::ScriptMoviePlayCommand>},  // none

    {"@movie_stop", kWord, kNone, kReturns, &SoundCommand<&CScriptSoundState::ScriptMovieStopCommand>},  // none

    {"#if", kWord, kOneToken, kContinues, nullptr, &CInterpreter::ScriptIfUnlockedCommand},  // CG picture name; the statements up to #endif run when it is unlocked

    {"#endif", kWord, kNone, kContinues, nullptr, &CInterpreter::ScriptEndifCommand},  // none

    {"#cg_quit", kWord, kNone, kReturns, nullptr, &CInterpreter::ScriptCgQuitCommand},  // none
};
// clang-format on

const size_t kScriptCommandCount = sizeof kScriptCommands / sizeof kScriptCommands[0];

const ScriptCommandRow* FindScriptCommand(const std::string& token) {
  for (const ScriptCommandRow& row : kScriptCommands) {
    const bool match = row.match == ScriptMatch::kWord ? token == row.word : token.find(row.word) != std::string::npos;
    if (match) return &row;
  }
  return nullptr;
}
