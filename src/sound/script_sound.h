// The players the script's sound commands and the scene restore drive:
// effect channels (gSe), the music (gBgm) and the voices (gVoice). The
// game object reaches them through this interface; the default forwards
// to the global players, tests record the calls instead.
#pragma once

#include <string>

class IScriptSoundPlayers {
 public:
  virtual ~IScriptSoundPlayers() = default;

  // Effect channel `channel` of gSe (the caller keeps it in range).
  virtual bool EffectIsPlaying(int channel) = 0;
  virtual void EffectStop(int channel) = 0;
  virtual bool EffectLoad(int channel, const std::string& path) = 0;
  virtual bool EffectPlay(int channel, bool loop) = 0;
  virtual void EffectSetLevel(int channel, int level) = 0;
  virtual void EffectFadeOut(int channel, int speed) = 0;
  // The path the channel holds, "" when nothing is loaded.
  virtual std::string EffectFileName(int channel) = 0;
  // Stops the channel and forgets its sound (a new story begins with none).
  virtual void EffectUnload(int channel) = 0;

  // The music player.
  virtual void MusicStop() = 0;
  virtual int MusicOpen(const std::string& path) = 0;
  virtual bool MusicPlay(bool loop) = 0;
  virtual void MusicFadeOut(int speed) = 0;

  // Voice player `channel` of gVoice (the caller keeps it in range): a
  // restored scene fades and stops the voices of the scene it replaces.
  // The defaults do nothing, for fakes that leave voices alone.
  virtual bool VoiceIsPlaying(int /*channel*/) { return false; }
  virtual void VoiceStop(int /*channel*/) {}
  virtual void VoiceFadeOut(int /*channel*/, int /*speed*/) {}
};

// gSe, gBgm and gVoice.
IScriptSoundPlayers& GlobalScriptSoundPlayers();
