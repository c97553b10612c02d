#include "sound/script_sound.h"

#include "sound/sound_device.h"

namespace {

class CGlobalScriptSoundPlayers : public IScriptSoundPlayers {
 public:
  bool EffectIsPlaying(int channel) override { return gSe[channel].IsPlaying(); }
  void EffectStop(int channel) override { gSe[channel].Stop(); }
  bool EffectLoad(int channel, const std::string& path) override { return gSe[channel].Load(path); }
  bool EffectPlay(int channel, bool loop) override { return gSe[channel].Play(loop); }
  void EffectSetLevel(int channel, int level) override { gSe[channel].SetLevel(level); }
  void EffectFadeOut(int channel, int speed) override { gSe[channel].FadeOut(speed); }
  std::string EffectFileName(int channel) override { return gSe[channel].GetFileName(); }
  void EffectUnload(int channel) override { gSe[channel].Unload(); }

  void MusicStop() override { gBgm.Stop(); }
  int MusicOpen(const std::string& path) override { return gBgm.Open(path); }
  bool MusicPlay(bool loop) override { return gBgm.Play(loop); }
  void MusicFadeOut(int speed) override { gBgm.FadeOut(speed); }

  bool VoiceIsPlaying(int channel) override { return gVoice[channel].IsPlaying(); }
  void VoiceStop(int channel) override { gVoice[channel].Stop(); }
  void VoiceFadeOut(int channel, int speed) override { gVoice[channel].FadeOut(speed); }
};

}  // namespace

IScriptSoundPlayers& GlobalScriptSoundPlayers() {
  static CGlobalScriptSoundPlayers players;
  return players;
}
