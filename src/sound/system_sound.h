// The interface sounds (gSystemSe) as the timed choice plays them: the
// ticking, the beeps of the last segments and the time-out. The game
// object reaches them through this interface; the default forwards to the
// global players, tests record the calls instead.
#pragma once

class ISystemSoundPlayers {
 public:
  virtual ~ISystemSoundPlayers() = default;

  // Interface sound `index` of gSystemSe (the caller keeps it in range):
  // played from its start, once or looped; stopped.
  virtual void Play(int index, bool loop) = 0;
  virtual void Stop(int index) = 0;
};

// gSystemSe.
ISystemSoundPlayers& GlobalSystemSoundPlayers();
