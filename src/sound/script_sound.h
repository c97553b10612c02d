// The players the script's sound commands and the scene restore drive:
// the effect channels, the music and the voices of the sound system
// (sound_system.h). The game object reaches them through this interface;
// the sound system's own forwards to its players, tests record the calls
// instead.
#pragma once

#include <string>

class COggStream;
class CWaveSound;

class IScriptSoundPlayers {
 public:
  virtual ~IScriptSoundPlayers() = default;

  // Effect channel `channel` (the caller keeps it in range).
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
  // What the title and the sound gallery also ask of the music: whether it
  // plays, the path it holds ("" when none) and its volume percentage. The
  // defaults do nothing, for fakes that leave these alone.
  virtual bool MusicIsPlaying() { return false; }
  virtual std::string MusicFileName() { return std::string(); }
  virtual void MusicSetVolume(int /*percent*/) {}

  // Voice player `channel` (the caller keeps it in range): a
  // restored scene fades and stops the voices of the scene it replaces.
  // The defaults do nothing, for fakes that leave voices alone.
  virtual bool VoiceIsPlaying(int /*channel*/) { return false; }
  virtual void VoiceStop(int /*channel*/) {}
  virtual void VoiceFadeOut(int /*channel*/, int /*speed*/) {}
};

// The sound system's: its effect players, music player and voice players
// (sixteen each of the effects and voices).
class CScriptSoundPlayers final : public IScriptSoundPlayers {
 public:
  CScriptSoundPlayers(CWaveSound* effects, COggStream& music, COggStream* voices)
      : effects_(effects), music_(music), voices_(voices) {}

  bool EffectIsPlaying(int channel) override;
  void EffectStop(int channel) override;
  bool EffectLoad(int channel, const std::string& path) override;
  bool EffectPlay(int channel, bool loop) override;
  void EffectSetLevel(int channel, int level) override;
  void EffectFadeOut(int channel, int speed) override;
  std::string EffectFileName(int channel) override;
  void EffectUnload(int channel) override;

  void MusicStop() override;
  int MusicOpen(const std::string& path) override;
  bool MusicPlay(bool loop) override;
  void MusicFadeOut(int speed) override;
  bool MusicIsPlaying() override;
  std::string MusicFileName() override;
  void MusicSetVolume(int percent) override;

  bool VoiceIsPlaying(int channel) override;
  void VoiceStop(int channel) override;
  void VoiceFadeOut(int channel, int speed) override;

 private:
  CWaveSound* effects_;
  COggStream& music_;
  COggStream* voices_;
};
