/*
 * Forwards each call straight to one player: an effect or a voice picked by its channel index, or
 * the single music stream. Nothing is stored or range-checked here, so the caller must keep the
 * index within the arrays, and results come back just as the player gave them.
 */
#include "sound/script_sound.h"

#include "sound/ogg_stream.h"
#include "sound/wave_sound.h"

bool CScriptSoundPlayers::EffectIsPlaying(int channel) { return effects_[channel].IsPlaying(); }
void CScriptSoundPlayers::EffectStop(int channel) { effects_[channel].Stop(); }
bool CScriptSoundPlayers::EffectLoad(int channel, const std::string& path) { return effects_[channel].Load(path); }
bool CScriptSoundPlayers::EffectPlay(int channel, bool loop) { return effects_[channel].Play(loop); }
void CScriptSoundPlayers::EffectSetLevel(int channel, int level) { effects_[channel].SetLevel(level); }
void CScriptSoundPlayers::EffectFadeOut(int channel, int speed) { effects_[channel].FadeOut(speed); }
std::string CScriptSoundPlayers::EffectFileName(int channel) { return effects_[channel].GetFileName(); }
void CScriptSoundPlayers::EffectUnload(int channel) { effects_[channel].Unload(); }

void CScriptSoundPlayers::MusicStop() { music_.Stop(); }
int CScriptSoundPlayers::MusicOpen(const std::string& path) { return music_.Open(path); }
bool CScriptSoundPlayers::MusicPlay(bool loop) { return music_.Play(loop); }
// On an idle stream this still raises the fading flag, and MusicPlay then returns false until
// MusicStop clears it.
void CScriptSoundPlayers::MusicFadeOut(int speed) { music_.FadeOut(speed); }
bool CScriptSoundPlayers::MusicIsPlaying() { return music_.IsPlaying(); }
// Holds only the part after the last backslash and outlives a stop, so a non-empty name does not
// mean music is playing.
std::string CScriptSoundPlayers::MusicFileName() { return music_.GetFileName(); }
void CScriptSoundPlayers::MusicSetVolume(int percent) { music_.SetVolume(percent); }

bool CScriptSoundPlayers::VoiceIsPlaying(int channel) { return voices_[channel].IsPlaying(); }
// Can block the caller for up to 2000 ms while a playing voice's worker ends.
void CScriptSoundPlayers::VoiceStop(int channel) { voices_[channel].Stop(); }
void CScriptSoundPlayers::VoiceFadeOut(int channel, int speed) { voices_[channel].FadeOut(speed); }
