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

// Each command runs on the area its class names, asked of the story (or of
// the areas handed to the run) at every call.
CSceneHistory& AreaOf(const ScriptCommandAreas& areas, CSceneHistory*) { return areas.story.History(); }
CChoices& AreaOf(const ScriptCommandAreas& areas, CChoices*) { return areas.story.Choices(); }
CBgLayer& AreaOf(const ScriptCommandAreas& areas, CBgLayer*) { return areas.story.Bg(); }
CChrLayer& AreaOf(const ScriptCommandAreas& areas, CChrLayer*) { return areas.story.Chr(); }
CScriptSoundState& AreaOf(const ScriptCommandAreas& areas, CScriptSoundState*) { return areas.story.Sound(); }
CTextCommands& AreaOf(const ScriptCommandAreas& areas, CTextCommands*) { return areas.text; }
CEffectCommands& AreaOf(const ScriptCommandAreas& areas, CEffectCommands*) { return areas.effects; }

// The shapes of a command: the token alone; the token and the frame's
// input (the window commands that clear the wheel); the token and the
// frame's start time (the animation's start and resume, the character
// slides); the token and the one
// token after it, read here, after which the story returns to the frame
// (the background commands).
template <typename Area>
ScriptNext Call(Area& area, ScriptNext (Area::*command)(std::string&), const ScriptCommandAreas&, std::string& token) {
  return (area.*command)(token);
}
template <typename Area>
ScriptNext Call(Area& area, ScriptNext (Area::*command)(std::string&, CInputDevices&), const ScriptCommandAreas& areas,
                std::string& token) {
  return (area.*command)(token, areas.input);
}
template <typename Area>
ScriptNext Call(Area& area, ScriptNext (Area::*command)(std::string&, uint32_t), const ScriptCommandAreas& areas,
                std::string& token) {
  return (area.*command)(token, areas.now_ms);
}
template <typename Area>
ScriptNext Call(Area& area, void (Area::*command)(const std::string&, const std::string&),
                const ScriptCommandAreas& areas, std::string& token) {
  const std::string argument = areas.story.Interpreter().Tokens().NextToken();
  (area.*command)(token, argument);
  return ScriptNext::kReturn;
}

template <typename>
struct CommandArea;
template <typename Area, typename Result, typename... Args>
struct CommandArea<Result (Area::*)(Args...)> {
  using Type = Area;
};

// The handler of a row: the method of an area.
template <auto Command>
ScriptNext OnArea(const ScriptCommandAreas& areas, std::string& token) {
  using Area = typename CommandArea<decltype(Command)>::Type;
  return Call(AreaOf(areas, static_cast<Area*>(nullptr)), Command, areas, token);
}

}  // namespace

// clang-format off
const ScriptCommandRow kScriptCommands[] = {
    // Text and window commands, the memories flag, the waits and the choices.

    {"@rollback_off", kWord, kNone, kContinues, &OnArea<&CSceneHistory::ScriptRollbackOffCommand>},  // none

    {"@rollback_on", kWord, kNone, kContinues, &OnArea<&CSceneHistory::ScriptRollbackOnCommand>},  // none

    {"@ending_start", kWord, kNone, kReturns, &OnArea<&CTextCommands::ScriptEndingStartCommand>},  // none

    {"@exit", kWord, kNone, kReturns, &OnArea<&CTextCommands::ScriptExitCommand>},  // none

    {"@textwindow_fast", kWord, kOneToken, kReturns, &OnArea<&CTextCommands::ScriptTextWindowFastCommand>},  // show or hide

    {"@textwindow_fx1", kWord, kOneToken, kReturns, &OnArea<&CTextCommands::ScriptTextWindowFx1Command>},  // show or hide

    {"@textwindow_fx2", kWord, kOneToken, kReturns, &OnArea<&CTextCommands::ScriptTextWindowFx2Command>},  // show or hide

    {"@textwindow", kWord, kOneToken, kReturns, &OnArea<&CTextCommands::ScriptTextWindowCommand>},  // show or hide

    {"@text_cls", kWord, kNone, kReturns, &OnArea<&CTextCommands::ScriptTextClsCommand>},  // none

    {"@def_text", kWord, kBlock, kContinues, &OnArea<&CTextCommands::ScriptDefTextCommand>},  // block

    {"@font_load", kWord, kOneToken, kReturns, &OnArea<&CTextCommands::ScriptFontLoadCommand>},  // file

    {"@text,", kContains, kBlock, kReturns, &OnArea<&CTextCommands::ScriptTextCommand>},  // name number and voices in the token, then a block

    {"@charname_window", kWord, kOneToken, kReturns, &OnArea<&CTextCommands::ScriptCharNameWindowCommand>},  // show or hide

    {"@text_clear", kWord, kNone, kReturns, &OnArea<&CTextCommands::ScriptTextClearCommand>},  // none

    {"@OMOIDE_FLAG_SET", kWord, kOneToken, kContinues, nullptr, &CInterpreter::ScriptMemoryFlagCommand},  // number 1..20

    {"@keywait", kWord, kNone, kReturns, &OnArea<&CTextCommands::ScriptKeyWaitCommand>},  // none

    {"@wait", kWord, kOneToken, kReturns, &OnArea<&CTextCommands::ScriptWaitCommand>},  // milliseconds

    {"@select", kWord, kBlock, kReturns, &OnArea<&CChoices::ScriptSelectCommand>},  // block of choices

    {"@battle_select", kWord, kBlock, kReturns, &OnArea<&CChoices::ScriptBattleSelectCommand>},  // block of choices

    // Background, character, animation and screen-effect commands.

    {"@bg_load", kWord, kOneToken, kReturns, &OnArea<&CBgLayer::BgLoadCommand>},  // file

    {"@bg_change", kWord, kOneToken, kReturns, &OnArea<&CBgLayer::BgChangeCommand>},  // duration

    {"@bg_scroll", kWord, kOneToken, kReturns, &OnArea<&CBgLayer::BgScrollCommand>},  // direction,value

    {"@bg_sync", kWord, kNone, kReturns, &OnArea<&CBgLayer::BgSyncCommand>},  // none

    {"@bg_wipe3", kWord, kOneToken, kReturns, &OnArea<&CBgLayer::BgWipeCommand>},  // value

    {"@bg_raster", kWord, kOneToken, kReturns, &OnArea<&CBgLayer::BgRasterCommand>},  // four numbers

    {"@chr_raster", kWord, kOneToken, kReturns, &OnArea<&CChrLayer::ChrRasterCommand>},  // four numbers

    {"@all_raster", kWord, kOneToken, kReturns, &OnArea<&CBgLayer::AllRasterCommand>},  // four numbers

    {"@chr_load", kWord, kOneToken, kReturns, &OnArea<&CChrLayer::ChrLoadCommand>},  // slot,file

    {"@chr_change", kWord, kOneToken, kReturns, &OnArea<&CChrLayer::ChrChangeCommand>},  // slots,time

    {"@chr_slide_in", kWord, kOneToken, kReturns, &OnArea<&CChrLayer::ChrSlideInCommand>},  // slot,direction,position code,speed

    {"@chr_slide_out", kWord, kOneToken, kReturns, &OnArea<&CChrLayer::ChrSlideOutCommand>},  // slot,direction,speed

    {"@chr_turn", kWord, kOneToken, kReturns, &OnArea<&CChrLayer::ChrTurnCommand>},  // slots,time

    {"@chr_move", kWord, kOneToken, kReturns, &OnArea<&CChrLayer::ChrMoveCommand>},  // slot,position code,speed

    {"@chr_setpos", kWord, kOneToken, kContinues, &OnArea<&CChrLayer::ChrSetPosCommand>},  // slot,position code

    {"@chr_show", kWord, kOneToken, kContinues, &OnArea<&CChrLayer::ChrShowCommand>},  // slot

    {"@chr_hide", kWord, kOneToken, kContinues, &OnArea<&CChrLayer::ChrHideCommand>},  // slot

    {"@chr_fade_in", kWord, kOneToken, kReturns, &OnArea<&CChrLayer::ChrFadeInCommand>},  // slots,time

    {"@chr_fade_out", kWord, kOneToken, kReturns, &OnArea<&CChrLayer::ChrFadeOutCommand>},  // slots,time

    {"@chr_swap_screen", kWord, kOneToken, kContinues, &OnArea<&CChrLayer::ChrSwapScreenCommand>},  // slot

    {"@chr_shadow", kWord, kOneToken, kContinues, &OnArea<&CChrLayer::ChrShadowCommand>},  // slot,on or off

    {"@shadow", kWord, kOneToken, kContinues, &OnArea<&CChrLayer::ShadowCommand>},  // one token

    {"@anime_init", kWord, kNone, kReturns, &OnArea<&CEffectCommands::AnimeInitCommand>},  // none

    {"@anime_set", kWord, kOneToken, kContinues, &OnArea<&CEffectCommands::AnimeSetCommand>},  // number,pattern,wait

    {"@anime_start", kWord, kNone, kReturns, &OnArea<&CEffectCommands::AnimeStartCommand>},  // none

    {"@anime_pause", kWord, kNone, kReturns, &OnArea<&CEffectCommands::AnimePauseCommand>},  // none

    {"@anime_play", kWord, kNone, kReturns, &OnArea<&CEffectCommands::AnimePlayCommand>},  // none

    {"@anime_stop", kWord, kNone, kReturns, &OnArea<&CEffectCommands::AnimeStopCommand>},  // none

    {"@anime_load", kWord, kOneToken, kReturns, &OnArea<&CEffectCommands::AnimeLoadCommand>},  // number,file

    {"@effect_quake", kWord, kOneToken, kReturns, &OnArea<&CEffectCommands::EffectQuakeCommand>},  // ver or hor,duration

    {"@effect_white_out", kWord, kOneToken, kReturns, &OnArea<&CEffectCommands::EffectWhiteOutCommand>},  // duration

    {"@effect_white_in", kWord, kOneToken, kReturns, &OnArea<&CEffectCommands::EffectWhiteInCommand>},  // duration

    {"@effect_black_out", kWord, kOneToken, kReturns, &OnArea<&CEffectCommands::EffectBlackOutCommand>},  // duration

    {"@effect_black_in", kWord, kOneToken, kReturns, &OnArea<&CEffectCommands::EffectBlackInCommand>},  // duration

    {"@effect_wipe3_out", kWord, kOneToken, kReturns, &OnArea<&CEffectCommands::EffectWipeOutCommand>},  // duration

    {"@effect_wipe3_in", kWord, kOneToken, kReturns, &OnArea<&CEffectCommands::EffectWipeInCommand>},  // duration

    {"@effect_page_out", kWord, kOneToken, kReturns, &OnArea<&CEffectCommands::EffectPageOutCommand>},  // duration

    {"@effect_page_in", kWord, kOneToken, kReturns, &OnArea<&CEffectCommands::EffectPageInCommand>},  // duration

    // Sound, flow and movie commands; CG-flag blocks and the CG gallery return.

    {"@se_load", kWord, kOneToken, kReturns, &OnArea<&CScriptSoundState::ScriptSeLoadCommand>},  // channel,file

    {"@se_play", kWord, kOneToken, kContinues, &OnArea<&CScriptSoundState::ScriptSePlayCommand>},  // channel

    {"@se_loop", kWord, kOneToken, kContinues, &OnArea<&CScriptSoundState::ScriptSeLoopCommand>},  // channel

    {"@se_stop", kWord, kOneToken, kContinues, &OnArea<&CScriptSoundState::ScriptSeStopCommand>},  // channel

    {"@se_volume", kWord, kOneToken, kContinues, &OnArea<&CScriptSoundState::ScriptSeVolumeCommand>},  // channel,level

    {"@se_fade_out", kWord, kOneToken, kContinues, &OnArea<&CScriptSoundState::ScriptSeFadeOutCommand>},  // channel,speed

    {"@bgm_play", kWord, kOneToken, kReturns, &OnArea<&CScriptSoundState::ScriptBgmPlayCommand>},  // file

    {"@bgm_stop", kWord, kOneToken, kContinues, &OnArea<&CScriptSoundState::ScriptBgmStopCommand>},  // speed

    {"@load", kWord, kOneToken, kReturns, nullptr, &CInterpreter::ScriptLoadCommand},  // script name

    {"@jump", kWord, kOneToken, kContinues, nullptr, &CInterpreter::ScriptJumpCommand},  // label

    {"@QUIT_TO_OP", kWord, kNone, kReturns, nullptr, &CInterpreter::ScriptQuitToTitleCommand},  // none

    {"@SET_COMMENT", kWord, kOneToken, kReturns, nullptr, &CInterpreter::ScriptSetCommentCommand},  // text

    {"@movie_load", kWord, kOneToken, kReturns, &OnArea<&CScriptSoundState::ScriptMovieLoadCommand>},  // file

    {"@movie_play", kWord, kNone, kReturns, &OnArea<&CScriptSoundState::ScriptMoviePlayCommand>},  // none

    {"@movie_stop", kWord, kNone, kReturns, &OnArea<&CScriptSoundState::ScriptMovieStopCommand>},  // none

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
