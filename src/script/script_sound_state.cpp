// The script's sound and movie commands and the story's sound state: effect channels, the music and
// the story's movies. The commands keep their own playing and looping
// flags for the music and effect channels 0..7 (the text command copies
// them into the scene record): the flags follow the commands, not the
// players, so a sound that ends by itself stays "playing" until a command
// stops it.
#include <algorithm>
#include <iterator>
#include <string>

#include "base/log.h"
#include "base/settings.h"
#include "movie/movie_screen.h"
#include "platform/game_path.h"
#include "platform/platform_clock.h"
#include "platform/sjis_literal.h"
#include "script/gallery_record.h"
#include "script/interpreter.h"
#include "script/scene_history.h"
#include "script/script_number.h"
#include "script/script_sound_state.h"
#include "script/story_state.h"
#include "sound/script_sound.h"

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

EffectArgument ReadEffectArgument(CInterpreter& interpreter, const std::string& command) {
  EffectArgument a;
  a.text = interpreter.Tokens().NextToken();
  a.parts = SplitArgument(a.text);
  const int32_t channel = ScriptDecimal(a.parts.first);
  a.channel = channel >= 0 && channel < kSeRecordChannels ? channel : -1;
  if (a.channel < 0) interpreter.LogScriptArgumentError(command, a.text);
  return a;
}

}  // namespace

CScriptSoundState::CScriptSoundState(const Services& services, CStoryState& state, CSceneHistory& history)
    : services_(services), state_(state), history_(history) {}

IScriptSoundPlayers& CScriptSoundState::Players() const { return *services_.players; }

ScriptNext CScriptSoundState::ScriptSeLoadCommand(std::string& token) {
  IScriptSoundPlayers& players = Players();
  const EffectArgument argument = ReadEffectArgument(services_.interpreter, token);
  const int channel = argument.channel;
  if (channel < 0) return ScriptNext::kReturn;

  // A path the scene record cannot hold whole is refused: a cut name
  // would name another file when the scene is restored.
  const std::string& file = argument.parts.second;
  const std::string path = "SOUND\\SE\\" + file;
  if (path.size() >= kRecordNameBytes) {
    services_.interpreter.LogScriptArgumentError(token, argument.text);
    return ScriptNext::kReturn;
  }

  const uint32_t start = services_.clock.NowMs();
  if (players.EffectIsPlaying(channel)) players.EffectStop(channel);
  if (!players.EffectLoad(channel, path)) {
    services_.interpreter.LogScriptLine("@se_load failed. " + file, 2);
  } else {
    const int32_t ms = static_cast<int32_t>(services_.clock.NowMs() - start);
    services_.interpreter.LogScriptLine("SE loaded.. [" + file + "](DISK " + std::to_string(ms) + "ms)");
  }
  // Loading changes no flag: the channel plays only after @se_play or
  // @se_loop.
  return ScriptNext::kReturn;
}

// @se_play and @se_loop: the flags are set whether or not anything
// played, so a restored scene starts the sound the script asked for.
ScriptNext CScriptSoundState::PlayEffect(const std::string& command, bool loop) {
  IScriptSoundPlayers& players = Players();
  const EffectArgument argument = ReadEffectArgument(services_.interpreter, command);
  const int channel = argument.channel;
  if (channel < 0) return ScriptNext::kContinue;

  if (players.EffectIsPlaying(channel)) players.EffectStop(channel);
  if (players.EffectPlay(channel, loop)) {
    services_.interpreter.LogScriptLine(command + " " + argument.text);
  } else {
    services_.interpreter.LogScriptLine(command + " failed. " + argument.text, 2);
  }
  se_playing_[channel] = 1;
  se_looping_[channel] = loop ? 1 : 0;
  return ScriptNext::kContinue;
}

ScriptNext CScriptSoundState::ScriptSePlayCommand(std::string& token) { return PlayEffect(token, false); }

ScriptNext CScriptSoundState::ScriptSeLoopCommand(std::string& token) { return PlayEffect(token, true); }

ScriptNext CScriptSoundState::ScriptSeStopCommand(std::string& token) {
  const EffectArgument argument = ReadEffectArgument(services_.interpreter, token);
  const int channel = argument.channel;
  if (channel < 0) return ScriptNext::kContinue;

  Players().EffectStop(channel);
  services_.interpreter.LogScriptLine("@se_stop " + argument.text);
  se_playing_[channel] = 0;
  se_looping_[channel] = 0;
  return ScriptNext::kContinue;
}

ScriptNext CScriptSoundState::ScriptSeVolumeCommand(std::string& token) {
  const EffectArgument argument = ReadEffectArgument(services_.interpreter, token);
  const int channel = argument.channel;
  if (channel < 0) return ScriptNext::kContinue;

  Players().EffectSetLevel(channel, ScriptDecimal(argument.parts.second));
  return ScriptNext::kContinue;
}

ScriptNext CScriptSoundState::ScriptSeFadeOutCommand(std::string& token) {
  const EffectArgument argument = ReadEffectArgument(services_.interpreter, token);
  const int channel = argument.channel;
  if (channel < 0) return ScriptNext::kContinue;

  // Skipping, nothing waits for a fade: the sound stops at once.
  if (state_.SkipMode() || state_.SkipKey()) {
    Players().EffectStop(channel);
  } else {
    Players().EffectFadeOut(channel, ScriptDecimal(argument.parts.second));
  }
  se_playing_[channel] = 0;
  se_looping_[channel] = 0;
  return ScriptNext::kContinue;
}

ScriptNext CScriptSoundState::ScriptBgmPlayCommand(std::string& token) {
  IScriptSoundPlayers& players = Players();
  const std::string file = services_.interpreter.Tokens().NextToken();
  if (file.size() >= kRecordNameBytes) {
    services_.interpreter.LogScriptArgumentError(token, file);
    return ScriptNext::kReturn;
  }
  const uint32_t start = services_.clock.NowMs();
  players.MusicStop();
  // A file that does not open leaves nothing to play; the flags are set
  // all the same.
  players.MusicOpen("SOUND\\BGM\\" + file);
  const int32_t ms = static_cast<int32_t>(services_.clock.NowMs() - start);
  services_.interpreter.LogScriptLine("BGM loaded.. [" + file + "](DISK " + std::to_string(ms) + "ms)");
  players.MusicPlay(true);
  bgm_file_ = file;
  bgm_playing_ = 1;
  bgm_looping_ = 1;
  return ScriptNext::kReturn;
}

ScriptNext CScriptSoundState::ScriptBgmStopCommand(std::string&) {
  int32_t speed = ScriptDecimal(services_.interpreter.Tokens().NextToken());
  if (state_.SkipMode() || state_.SkipKey()) speed = 0;
  switch (speed) {
    case 0:
      Players().MusicStop();
      break;
    case 1:
    case 2:
    case 3:
      Players().MusicFadeOut(speed - 1);
      break;
    default:
      // Stops nothing; the flags are cleared all the same.
      break;
  }
  bgm_playing_ = 0;
  bgm_looping_ = 0;
  return ScriptNext::kContinue;
}

void CScriptSoundState::ResetVoices() { voice_queue_.Reset(services_.voices); }

void CScriptSoundState::PlayQueuedVoice() {
  voice_queue_.PlayQueuedVoice(services_.voices,
                               VoicePlaySettingsOf(services_.settings, state_.SkipKey(), GetWorkDir()));
}

void CScriptSoundState::CopyInto(SaveRecord& r) const {
  // The music as @bgm_play named it (the player keeps only the part after
  // the last "\", which would reopen another file) and the effects as
  // their players report them; a name too long for its field leaves the
  // field empty rather than naming another file.
  if (!SetRecordName(r.bgm_name, bgm_file_)) r.bgm_name[0] = '\0';
  r.bgm_playing = bgm_playing_;
  r.bgm_looping = bgm_looping_;
  for (int i = 0; i < kSeRecordChannels; ++i) {
    if (!SetRecordName(r.se_names[i], Players().EffectFileName(i))) r.se_names[i][0] = '\0';
    r.se_playing[i] = se_playing_[i];
    r.se_looping[i] = se_looping_[i];
  }
}

void CScriptSoundState::Forget() {
  // The text command copies these into the record: they go too. The
  // effect channels report their files to it, so they forget them.
  bgm_file_.clear();
  bgm_playing_ = 0;
  bgm_looping_ = 0;
  std::fill(std::begin(se_playing_), std::end(se_playing_), 0);
  std::fill(std::begin(se_looping_), std::end(se_looping_), 0);
  for (int i = 0; i < kSeRecordChannels; ++i) Players().EffectUnload(i);
}

ScriptNext CScriptSoundState::ScriptMovieLoadCommand(std::string& token) {
  const std::string file = services_.interpreter.Tokens().NextToken();
  if (file.size() >= kMovieNameBytes) {
    services_.interpreter.LogScriptArgumentError(token, file);
    return ScriptNext::kReturn;
  }

  for (int i = 0; i < static_cast<int>(sizeof kGalleryMovieNames / sizeof kGalleryMovieNames[0]); ++i) {
    if (file != kGalleryMovieNames[i]) continue;
    services_.gallery.SetMovie(i);
    LogMessage(0, file + "[" + std::to_string(i) + SJIS("] のムービーをオープンしました。"));
  }

  // A file that is not there loads nothing and leaves a loaded movie as it
  // is; one that does not play leaves none.
  services_.movie.OpenPlayer("MOVIE\\" + file);

  // The record keeps the name, found or not.
  SetRecordName(history_.Live().movie_name, file);

  services_.gallery.SaveGalleryData();
  return ScriptNext::kReturn;
}

ScriptNext CScriptSoundState::ScriptMoviePlayCommand(std::string&) {
  if (services_.movie.Player() != nullptr) services_.movie.RunPlayer();
  return ScriptNext::kReturn;
}

ScriptNext CScriptSoundState::ScriptMovieStopCommand(std::string&) {
  // A movie loaded but never played stays for the next @movie_play.
  if (services_.movie.Player() != nullptr && services_.movie.Playing()) services_.movie.DeletePlayer();
  services_.movie.StopShowing();
  return ScriptNext::kReturn;
}

void CScriptSoundState::RestoreFrom(const SaveRecord& r, RestoreVariant variant) {
  const bool load = variant == RestoreVariant::kLoad;
  IScriptSoundPlayers& players = Players();

  // 4. The music starts again from its beginning when the record has it
  // playing (an empty name opens nothing and the music stays silent).
  if (load) {
    bgm_playing_ = 0;
    bgm_looping_ = 0;
    std::fill(std::begin(se_playing_), std::end(se_playing_), 0);
    std::fill(std::begin(se_looping_), std::end(se_looping_), 0);
  }
  players.MusicStop();
  bgm_file_ = RecordText(r.bgm_name);
  players.MusicOpen("SOUND\\BGM\\" + bgm_file_);
  if (r.bgm_playing != 0) {
    players.MusicPlay(r.bgm_looping != 0);
    bgm_playing_ = r.bgm_playing;
    bgm_looping_ = r.bgm_looping;
  } else if (!load) {
    bgm_playing_ = 0;
    bgm_looping_ = 0;
  }

  // 5. The effect channels: every one stopped with its voice, the recorded
  // files loaded, and the looping ones started again. A sound that played
  // once is not heard again.
  for (int i = 0; i < kSeRecordChannels; ++i) {
    players.EffectStop(i);
    if (i < kRestoredVoices) players.VoiceStop(i);
    if (!load) {
      se_playing_[i] = 0;
      se_looping_[i] = 0;
    }
    const std::string name = RecordText(r.se_names[i]);
    if (name.empty()) {
      // No file of the story before stays in the channel for the next
      // record to name.
      players.EffectUnload(i);
    } else if (load || players.EffectFileName(i) != name) {
      players.EffectLoad(i, name);
    }
    if (r.se_playing[i] != 0 && r.se_looping[i] != 0) {
      players.EffectPlay(i, true);
      se_playing_[i] = 1;
      se_looping_[i] = 1;
    }
  }
}
