/*
 * Passes system sound calls straight to gSystemSe; the index is not checked, so callers must keep
 * it within 0..15.
 */
#include "sound/system_sound.h"

#include "sound/sound_device.h"

namespace {

class CGlobalSystemSoundPlayers : public ISystemSoundPlayers {
 public:
  void Play(int index, bool loop) override { gSystemSe[index].Play(loop); }
  void Stop(int index) override { gSystemSe[index].Stop(); }
};

}  // namespace

ISystemSoundPlayers& GlobalSystemSoundPlayers() {
  static CGlobalSystemSoundPlayers players;
  return players;
}
