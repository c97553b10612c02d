#include "sound/system_sound.h"

#include "sound/sound_system.h"

void CSystemSoundPlayers::Play(int index, bool loop) { players_[index].Play(loop); }

void CSystemSoundPlayers::Stop(int index) { players_[index].Stop(); }

ISystemSoundPlayers& GlobalSystemSoundPlayers() { return GlobalSoundSystem().SystemPlayers(); }
