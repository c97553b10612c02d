/*
 * Forwards interface-sound calls to the wave player at the given index, which is not range-checked
 * here.
 */
#include "sound/system_sound.h"

#include "sound/wave_sound.h"

void CSystemSoundPlayers::Play(int index, bool loop) { players_[index].Play(loop); }

void CSystemSoundPlayers::Stop(int index) { players_[index].Stop(); }

bool CSystemSoundPlayers::Load(int index, const std::string& path) { return players_[index].Load(path); }
