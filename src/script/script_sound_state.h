// The running story's sound: what the script's sound commands keep of the
// music and the effect channels 0..7 (the file @bgm_play named, the playing
// and looping flags), and the voice queue of the current text.
//
// The flags follow the commands, not the players: a sound that ends by
// itself stays "playing" until a command stops it. The text command copies
// them into the scene record (CopyInto); a restored scene plays the
// record's music and looping effects again (RestoreFrom).
//
// Effects play on channels 0..7 from "SOUND\SE\<file>", the music from
// "SOUND\BGM\<file>" (looped). A channel outside 0..7, or a name the scene
// record cannot hold whole, is a bad argument (the script's error line;
// nothing changes). While skip mode is on or the skip key is held,
// @se_fade_out and @bgm_stop stop at once instead of fading.
#pragma once

#include <cstdint>
#include <string>

#include "script/scene_record.h"
#include "script/script_command.h"
#include "sound/voice_queue.h"

class CGalleryRecord;
class IClock;
class CInterpreter;
class CMovieScreen;
class CSceneHistory;
class CStoryState;
class IScriptSoundPlayers;
struct SettingsBlock;

class CScriptSoundState {
 public:
  // What the commands use besides the story's state and history (the live
  // record, which keeps the movie's name).
  struct Services {
    CInterpreter& interpreter;      // the tokens and the script's log lines
    const SettingsBlock& settings;  // the voice settings
    // The players the commands drive, read at each command (a test may
    // point the game's at its own).
    IScriptSoundPlayers* const& players;
    IVoiceChannels& voices;   // the voice queue's channels
    CMovieScreen& movie;      // the movie commands' player
    CGalleryRecord& gallery;  // @movie_load's unlock flags and data.dat
    IClock& clock;            // how long a load took, for its log line
  };
  CScriptSoundState(const Services& services, CStoryState& state, CSceneHistory& history);
  CScriptSoundState(const CScriptSoundState&) = delete;
  CScriptSoundState& operator=(const CScriptSoundState&) = delete;

  // The sound commands (rows of the command table).
  ScriptNext ScriptSeLoadCommand(std::string& token);     // @se_load channel,file
  ScriptNext ScriptSePlayCommand(std::string& token);     // @se_play channel
  ScriptNext ScriptSeLoopCommand(std::string& token);     // @se_loop channel
  ScriptNext ScriptSeStopCommand(std::string& token);     // @se_stop channel
  ScriptNext ScriptSeVolumeCommand(std::string& token);   // @se_volume channel,level
  ScriptNext ScriptSeFadeOutCommand(std::string& token);  // @se_fade_out channel,speed
  ScriptNext ScriptBgmPlayCommand(std::string& token);    // @bgm_play file
  ScriptNext ScriptBgmStopCommand(std::string& token);    // @bgm_stop speed
  // The movie commands, movies from "MOVIE\<file>" (a name the scene record
  // cannot hold whole is a bad argument). @movie_load sets the movie flag
  // of "f1add.mpg" .. "f9add.mpg" (flag 0..8, exact names) and writes
  // data.dat, found or not; it keeps the name in the live record's
  // movie_name.
  ScriptNext ScriptMovieLoadCommand(std::string& token);  // @movie_load file
  ScriptNext ScriptMoviePlayCommand(std::string& token);  // @movie_play
  ScriptNext ScriptMovieStopCommand(std::string& token);  // @movie_stop

  // The voice names of the current text, played one per part as it types:
  // the text command resets and fills it, the story frame plays it.
  CVoiceQueue& Voices() { return voice_queue_; }
  // The queue emptied and voice channels 0..7 cut off (CVoiceQueue::Reset).
  void ResetVoices();
  const CVoiceQueue& Voices() const { return voice_queue_; }
  // The story frame, while a text types (ScriptState 1) and the queue is
  // pending: starts the next queued voice with the voice settings, the skip
  // key and the game directory.
  void PlayQueuedVoice();

  // The argument of the last @bgm_play exactly as the script gave it (the
  // player keeps only the part after the last "\"): the record's music
  // name, so that a restored scene reopens the same file.
  const std::string& MusicName() const { return bgm_file_; }
  uint8_t MusicPlaying() const { return bgm_playing_; }
  uint8_t MusicLooping() const { return bgm_looping_; }
  // Channel 0..kSeRecordChannels - 1.
  uint8_t EffectPlaying(int channel) const { return se_playing_[channel]; }
  uint8_t EffectLooping(int channel) const { return se_looping_[channel]; }

  // The text command's snapshot of the sound: the music as @bgm_play named
  // it and the effects as their players report them (a name too long for
  // its field leaves the field empty), with the commands' flags.
  void CopyInto(SaveRecord& r) const;
  // A story begins: the music name and every flag cleared, and the effect
  // channels' sounds unloaded (so that the record does not name them at
  // the next text).
  void Forget();
  // Steps 5 and 6 of a restored scene: the record's music from its
  // beginning when it has it playing, the effect channels stopped with
  // their voices, the recorded files loaded and the looping ones started
  // again.
  void RestoreFrom(const SaveRecord& r, RestoreVariant variant);
  // The voice players a restore fades and stops (the text commands use
  // 0..7).
  static constexpr int kRestoredVoices = 8;

 private:
  // @se_play and @se_loop.
  ScriptNext PlayEffect(const std::string& command, bool loop);
  IScriptSoundPlayers& Players() const;

  Services services_;
  CStoryState& state_;
  CSceneHistory& history_;
  CVoiceQueue voice_queue_;
  std::string bgm_file_;
  uint8_t bgm_playing_ = 0;
  uint8_t bgm_looping_ = 0;
  uint8_t se_playing_[kSeRecordChannels] = {};
  uint8_t se_looping_[kSeRecordChannels] = {};
};
