// The script's sound and movie commands: effect channels, the music and
// the story's movies. The commands keep their own playing and looping
// flags for the music and effect channels 0..7 (the text command copies
// them into the scene record): the flags follow the commands, not the
// players, so a sound that ends by itself stays "playing" until a command
// stops it.
#include <string>

#include "app/adv.h"
#include "base/log.h"
#include "movie/movie_player.h"
#include "platform/platform_clock.h"
#include "platform/sjis_literal.h"
#include "script/script_number.h"

namespace {

// The movies of the movie gallery: name i unlocks movie flag i.
constexpr const char* kGalleryMovieNames[] = {"f1add.mpg", "f2add.mpg", "f3add.mpg", "f4add.mpg", "f5add.mpg",
                                              "f6add.mpg", "f7add.mpg", "f8add.mpg", "f9add.mpg"};
static_assert(sizeof kGalleryMovieNames / sizeof kGalleryMovieNames[0] <= kMovieFlagCount);

// The two values of a "first,second" argument, split at the first comma;
// without a comma both are the whole token.
struct ArgumentPair {
  std::string first;
  std::string second;
};

ArgumentPair SplitArgument(const std::string& argument) {
  const size_t comma = argument.find(',');
  if (comma == std::string::npos) return {argument, argument};
  return {argument.substr(0, comma), argument.substr(comma + 1)};
}

// The argument token of an effect command: "channel" or "channel,value".
// channel is -1 (after the script's error line) outside the channels the
// scripts use: only 0..7 have flags and record fields.
struct EffectArgument {
  std::string text;
  ArgumentPair parts;
  int channel;
};

EffectArgument ReadEffectArgument(CADV& adv, const std::string& command) {
  EffectArgument a;
  a.text = adv.Story().Interpreter().Tokens().NextToken();
  a.parts = SplitArgument(a.text);
  const int32_t channel = ScriptDecimal(a.parts.first);
  a.channel = channel >= 0 && channel < kSeRecordChannels ? channel : -1;
  if (a.channel < 0) adv.Story().Interpreter().LogScriptArgumentError(command, a.text);
  return a;
}

}  // namespace

ScriptNext CADV::ScriptSeLoadCommand(std::string& token) {
  const EffectArgument argument = ReadEffectArgument(*this, token);
  const int channel = argument.channel;
  if (channel < 0) return ScriptNext::kReturn;

  // A path the scene record cannot hold whole is refused: a cut name
  // would name another file when the scene is restored.
  const std::string& file = argument.parts.second;
  const std::string path = "SOUND\\SE\\" + file;
  if (path.size() >= kRecordNameBytes) {
    Story().Interpreter().LogScriptArgumentError(token, argument.text);
    return ScriptNext::kReturn;
  }

  const uint32_t start = GetClock()->NowMs();
  if (script_sound->EffectIsPlaying(channel)) script_sound->EffectStop(channel);
  if (!script_sound->EffectLoad(channel, path)) {
    Story().Interpreter().LogScriptLine("@se_load failed. " + file, 2);
  } else {
    const int32_t ms = static_cast<int32_t>(GetClock()->NowMs() - start);
    Story().Interpreter().LogScriptLine("SE loaded.. [" + file + "](DISK " + std::to_string(ms) + "ms)");
  }
  // Loading changes no flag: the channel plays only after @se_play or
  // @se_loop.
  return ScriptNext::kReturn;
}

namespace {

// @se_play and @se_loop: the flags are set whether or not anything
// played, so a restored scene starts the sound the script asked for.
ScriptNext PlayEffect(CADV& adv, const std::string& command, bool loop) {
  const EffectArgument argument = ReadEffectArgument(adv, command);
  const int channel = argument.channel;
  if (channel < 0) return ScriptNext::kContinue;

  if (adv.script_sound->EffectIsPlaying(channel)) adv.script_sound->EffectStop(channel);
  if (adv.script_sound->EffectPlay(channel, loop)) {
    adv.Story().Interpreter().LogScriptLine(command + " " + argument.text);
  } else {
    adv.Story().Interpreter().LogScriptLine(command + " failed. " + argument.text, 2);
  }
  adv.se_playing[channel] = 1;
  adv.se_looping[channel] = loop ? 1 : 0;
  return ScriptNext::kContinue;
}

}  // namespace

ScriptNext CADV::ScriptSePlayCommand(std::string& token) { return PlayEffect(*this, token, false); }

ScriptNext CADV::ScriptSeLoopCommand(std::string& token) { return PlayEffect(*this, token, true); }

ScriptNext CADV::ScriptSeStopCommand(std::string& token) {
  const EffectArgument argument = ReadEffectArgument(*this, token);
  const int channel = argument.channel;
  if (channel < 0) return ScriptNext::kContinue;

  script_sound->EffectStop(channel);
  Story().Interpreter().LogScriptLine("@se_stop " + argument.text);
  se_playing[channel] = 0;
  se_looping[channel] = 0;
  return ScriptNext::kContinue;
}

ScriptNext CADV::ScriptSeVolumeCommand(std::string& token) {
  const EffectArgument argument = ReadEffectArgument(*this, token);
  const int channel = argument.channel;
  if (channel < 0) return ScriptNext::kContinue;

  script_sound->EffectSetLevel(channel, ScriptDecimal(argument.parts.second));
  return ScriptNext::kContinue;
}

ScriptNext CADV::ScriptSeFadeOutCommand(std::string& token) {
  CStoryState& state = Story().State();
  const EffectArgument argument = ReadEffectArgument(*this, token);
  const int channel = argument.channel;
  if (channel < 0) return ScriptNext::kContinue;

  // Skipping, nothing waits for a fade: the sound stops at once.
  if (state.SkipMode() || state.SkipKey()) {
    script_sound->EffectStop(channel);
  } else {
    script_sound->EffectFadeOut(channel, ScriptDecimal(argument.parts.second));
  }
  se_playing[channel] = 0;
  se_looping[channel] = 0;
  return ScriptNext::kContinue;
}

ScriptNext CADV::ScriptBgmPlayCommand(std::string& token) {
  const std::string file = Story().Interpreter().Tokens().NextToken();
  if (file.size() >= kRecordNameBytes) {
    Story().Interpreter().LogScriptArgumentError(token, file);
    return ScriptNext::kReturn;
  }
  const uint32_t start = GetClock()->NowMs();
  script_sound->MusicStop();
  // A file that does not open leaves nothing to play; the flags are set
  // all the same.
  script_sound->MusicOpen("SOUND\\BGM\\" + file);
  const int32_t ms = static_cast<int32_t>(GetClock()->NowMs() - start);
  Story().Interpreter().LogScriptLine("BGM loaded.. [" + file + "](DISK " + std::to_string(ms) + "ms)");
  script_sound->MusicPlay(true);
  bgm_file = file;
  bgm_playing = 1;
  bgm_looping = 1;
  return ScriptNext::kReturn;
}

ScriptNext CADV::ScriptBgmStopCommand(std::string&) {
  CStoryState& state = Story().State();
  int32_t speed = ScriptDecimal(Story().Interpreter().Tokens().NextToken());
  if (state.SkipMode() || state.SkipKey()) speed = 0;
  switch (speed) {
    case 0:
      script_sound->MusicStop();
      break;
    case 1:
    case 2:
    case 3:
      script_sound->MusicFadeOut(speed - 1);
      break;
    default:
      // Stops nothing; the flags are cleared all the same.
      break;
  }
  bgm_playing = 0;
  bgm_looping = 0;
  return ScriptNext::kContinue;
}

ScriptNext CADV::ScriptMovieLoadCommand(std::string& token) {
  const std::string file = Story().Interpreter().Tokens().NextToken();
  if (file.size() >= kMovieNameBytes) {
    Story().Interpreter().LogScriptArgumentError(token, file);
    return ScriptNext::kReturn;
  }

  for (int i = 0; i < static_cast<int>(sizeof kGalleryMovieNames / sizeof kGalleryMovieNames[0]); ++i) {
    if (file != kGalleryMovieNames[i]) continue;
    GalleryRecord().SetMovie(i);
    LogMessage(0, file + "[" + std::to_string(i) + SJIS("] のムービーをオープンしました。"));
  }

  // A file that is not there loads nothing and leaves a loaded movie as it
  // is; one that does not play leaves none.
  OpenMoviePlayer("MOVIE\\" + file);

  // The record keeps the name, found or not.
  SetRecordName(live_record.movie_name, file);

  GalleryRecord().SaveGalleryData();
  return ScriptNext::kReturn;
}

ScriptNext CADV::ScriptMoviePlayCommand(std::string&) {
  if (movie_player) RunMoviePlayer();
  return ScriptNext::kReturn;
}

ScriptNext CADV::ScriptMovieStopCommand(std::string&) {
  // A movie loaded but never played stays for the next @movie_play.
  if (movie_player && movie_playing != 0) DeleteMoviePlayer();
  movie_playing = 0;
  return ScriptNext::kReturn;
}
