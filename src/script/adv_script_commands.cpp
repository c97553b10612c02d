// The command table of the interpreter, in dispatch order: the first row
// whose word matches the token runs (see script/script_command.h).
#include "script/script_command.h"

#include "app/adv.h"
#include "script/interpreter.h"

namespace {

constexpr ScriptMatch kWord = ScriptMatch::kWord;
constexpr ScriptMatch kContains = ScriptMatch::kContains;
constexpr ScriptArgs kNone = ScriptArgs::kNone;
constexpr ScriptArgs kOneToken = ScriptArgs::kOneToken;
constexpr ScriptArgs kBlock = ScriptArgs::kBlock;
constexpr ScriptNext kContinues = ScriptNext::kContinue;
constexpr ScriptNext kReturns = ScriptNext::kReturn;

}  // namespace

// clang-format off
const ScriptCommandRow kScriptCommands[] = {
    // Text and window commands, the memories flag, the waits and the choices.

    {"@rollback_off", kWord, kNone, kContinues, &CADV::HistoryCommand<&CSceneHistory::ScriptRollbackOffCommand>},  // none

    {"@rollback_on", kWord, kNone, kContinues, &CADV::HistoryCommand<&CSceneHistory::ScriptRollbackOnCommand>},  // none

    {"@ending_start", kWord, kNone, kReturns, &CADV::ScriptEndingStartCommand},  // none

    {"@exit", kWord, kNone, kReturns, &CADV::ScriptExitCommand},  // none

    {"@textwindow_fast", kWord, kOneToken, kReturns, &CADV::ScriptTextWindowFastCommand},  // show or hide

    {"@textwindow_fx1", kWord, kOneToken, kReturns, &CADV::ScriptTextWindowFx1Command},  // show or hide

    {"@textwindow_fx2", kWord, kOneToken, kReturns, &CADV::ScriptTextWindowFx2Command},  // show or hide

    {"@textwindow", kWord, kOneToken, kReturns, &CADV::ScriptTextWindowCommand},  // show or hide

    {"@text_cls", kWord, kNone, kReturns, &CADV::ScriptTextClsCommand},  // none

    {"@def_text", kWord, kBlock, kContinues, &CADV::ScriptDefTextCommand},  // block

    {"@font_load", kWord, kOneToken, kReturns, &CADV::ScriptFontLoadCommand},  // file

    {"@text,", kContains, kBlock, kReturns, &CADV::ScriptTextCommand},  // name number and voices in the token, then a block

    {"@charname_window", kWord, kOneToken, kReturns, &CADV::ScriptCharNameWindowCommand},  // show or hide

    {"@text_clear", kWord, kNone, kReturns, &CADV::ScriptTextClearCommand},  // none

    {"@OMOIDE_FLAG_SET", kWord, kOneToken, kContinues, nullptr, &CInterpreter::ScriptMemoryFlagCommand},  // number 1..20

    {"@keywait", kWord, kNone, kReturns, &CADV::ScriptKeyWaitCommand},  // none

    {"@wait", kWord, kOneToken, kReturns, &CADV::ScriptWaitCommand},  // milliseconds

    {"@select", kWord, kBlock, kReturns, &CADV::ChoiceCommand<&CChoices::ScriptSelectCommand>},  // block of choices

    {"@battle_select", kWord, kBlock, kReturns, &CADV::ChoiceCommand<&CChoices::ScriptBattleSelectCommand>},  // block of choices

    // Background, character, animation and screen-effect commands.

    {"@bg_load", kWord, kOneToken, kReturns, &CADV::RunBgTokenCommand<&CBgLayer::BgLoadCommand>},  // file

    {"@bg_change", kWord, kOneToken, kReturns, &CADV::RunBgTokenCommand<&CBgLayer::BgChangeCommand>},  // duration

    {"@bg_scroll", kWord, kOneToken, kReturns, &CADV::RunBgTokenCommand<&CBgLayer::BgScrollCommand>},  // direction,value

    {"@bg_sync", kWord, kNone, kReturns, &CADV::RunBgSyncCommand},  // none

    {"@bg_wipe3", kWord, kOneToken, kReturns, &CADV::RunBgTokenCommand<&CBgLayer::BgWipeCommand>},  // value

    {"@bg_raster", kWord, kOneToken, kReturns, &CADV::RunBgTokenCommand<&CBgLayer::BgRasterCommand>},  // four numbers

    {"@chr_raster", kWord, kOneToken, kReturns, &CADV::RunChrCommand<&CChrLayer::ChrRasterCommand>},  // four numbers

    {"@all_raster", kWord, kOneToken, kReturns, &CADV::RunBgTokenCommand<&CBgLayer::AllRasterCommand>},  // four numbers

    {"@chr_load", kWord, kOneToken, kReturns, &CADV::RunChrCommand<&CChrLayer::ChrLoadCommand>},  // slot,file

    {"@chr_change", kWord, kOneToken, kReturns, &CADV::RunChrCommand<&CChrLayer::ChrChangeCommand>},  // slots,time

    {"@chr_slide_in", kWord, kOneToken, kReturns, &CADV::RunChrCommand<&CChrLayer::ChrSlideInCommand>},  // slot,direction,position code,speed

    {"@chr_slide_out", kWord, kOneToken, kReturns, &CADV::RunChrCommand<&CChrLayer::ChrSlideOutCommand>},  // slot,direction,speed

    {"@chr_turn", kWord, kOneToken, kReturns, &CADV::RunChrCommand<&CChrLayer::ChrTurnCommand>},  // slots,time

    {"@chr_move", kWord, kOneToken, kReturns, &CADV::RunChrCommand<&CChrLayer::ChrMoveCommand>},  // slot,position code,speed

    {"@chr_setpos", kWord, kOneToken, kContinues, &CADV::RunChrCommand<&CChrLayer::ChrSetPosCommand>},  // slot,position code

    {"@chr_show", kWord, kOneToken, kContinues, &CADV::RunChrCommand<&CChrLayer::ChrShowCommand>},  // slot

    {"@chr_hide", kWord, kOneToken, kContinues, &CADV::RunChrCommand<&CChrLayer::ChrHideCommand>},  // slot

    {"@chr_fade_in", kWord, kOneToken, kReturns, &CADV::RunChrCommand<&CChrLayer::ChrFadeInCommand>},  // slots,time

    {"@chr_fade_out", kWord, kOneToken, kReturns, &CADV::RunChrCommand<&CChrLayer::ChrFadeOutCommand>},  // slots,time

    {"@chr_swap_screen", kWord, kOneToken, kContinues, &CADV::RunChrCommand<&CChrLayer::ChrSwapScreenCommand>},  // slot

    {"@chr_shadow", kWord, kOneToken, kContinues, &CADV::RunChrCommand<&CChrLayer::ChrShadowCommand>},  // slot,on or off

    {"@shadow", kWord, kOneToken, kContinues, &CADV::RunChrCommand<&CChrLayer::ShadowCommand>},  // one token

    {"@anime_init", kWord, kNone, kReturns, &CADV::AnimeInitCommand},  // none

    {"@anime_set", kWord, kOneToken, kContinues, &CADV::AnimeSetCommand},  // number,pattern,wait

    {"@anime_start", kWord, kNone, kReturns, &CADV::AnimeStartCommand},  // none

    {"@anime_pause", kWord, kNone, kReturns, &CADV::AnimePauseCommand},  // none

    {"@anime_play", kWord, kNone, kReturns, &CADV::AnimePlayCommand},  // none

    {"@anime_stop", kWord, kNone, kReturns, &CADV::AnimeStopCommand},  // none

    {"@anime_load", kWord, kOneToken, kReturns, &CADV::AnimeLoadCommand},  // number,file

    {"@effect_quake", kWord, kOneToken, kReturns, &CADV::EffectQuakeCommand},  // ver or hor,duration

    {"@effect_white_out", kWord, kOneToken, kReturns, &CADV::EffectWhiteOutCommand},  // duration

    {"@effect_white_in", kWord, kOneToken, kReturns, &CADV::EffectWhiteInCommand},  // duration

    {"@effect_black_out", kWord, kOneToken, kReturns, &CADV::EffectBlackOutCommand},  // duration

    {"@effect_black_in", kWord, kOneToken, kReturns, &CADV::EffectBlackInCommand},  // duration

    {"@effect_wipe3_out", kWord, kOneToken, kReturns, &CADV::EffectWipeOutCommand},  // duration

    {"@effect_wipe3_in", kWord, kOneToken, kReturns, &CADV::EffectWipeInCommand},  // duration

    {"@effect_page_out", kWord, kOneToken, kReturns, &CADV::EffectPageOutCommand},  // duration

    {"@effect_page_in", kWord, kOneToken, kReturns, &CADV::EffectPageInCommand},  // duration

    // Sound, flow and movie commands; CG-flag blocks and the CG gallery return.

    {"@se_load", kWord, kOneToken, kReturns, &CADV::SoundCommand<&CScriptSoundState::ScriptSeLoadCommand>},  // channel,file

    {"@se_play", kWord, kOneToken, kContinues, &CADV::SoundCommand<&CScriptSoundState::ScriptSePlayCommand>},  // channel

    {"@se_loop", kWord, kOneToken, kContinues, &CADV::SoundCommand<&CScriptSoundState::ScriptSeLoopCommand>},  // channel

    {"@se_stop", kWord, kOneToken, kContinues, &CADV::SoundCommand<&CScriptSoundState::ScriptSeStopCommand>},  // channel

    {"@se_volume", kWord, kOneToken, kContinues, &CADV::SoundCommand<&CScriptSoundState::ScriptSeVolumeCommand>},  // channel,level

    {"@se_fade_out", kWord, kOneToken, kContinues, &CADV::SoundCommand<&CScriptSoundState::ScriptSeFadeOutCommand>},  // channel,speed

    {"@bgm_play", kWord, kOneToken, kReturns, &CADV::SoundCommand<&CScriptSoundState::ScriptBgmPlayCommand>},  // file

    {"@bgm_stop", kWord, kOneToken, kContinues, &CADV::SoundCommand<&CScriptSoundState::ScriptBgmStopCommand>},  // speed

    {"@load", kWord, kOneToken, kReturns, nullptr, &CInterpreter::ScriptLoadCommand},  // script name

    {"@jump", kWord, kOneToken, kContinues, nullptr, &CInterpreter::ScriptJumpCommand},  // label

    {"@QUIT_TO_OP", kWord, kNone, kReturns, nullptr, &CInterpreter::ScriptQuitToTitleCommand},  // none

    {"@SET_COMMENT", kWord, kOneToken, kReturns, nullptr, &CInterpreter::ScriptSetCommentCommand},  // text

    {"@movie_load", kWord, kOneToken, kReturns, &CADV::SoundCommand<&CScriptSoundState::ScriptMovieLoadCommand>},  // file

    {"@movie_play", kWord, kNone, kReturns, &CADV::SoundCommand<&CScriptSoundState::ScriptMoviePlayCommand>},  // none

    {"@movie_stop", kWord, kNone, kReturns, &CADV::SoundCommand<&CScriptSoundState::ScriptMovieStopCommand>},  // none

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
