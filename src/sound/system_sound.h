// The interface sounds as the timed choice plays them: the ticking, the
// beeps of the last segments and the time-out. The game object reaches
// them through this interface; the sound system's own (sound_system.h)
// forwards to its interface-sound players, tests record the calls instead.
#pragma once

#include <string>

class CWaveSound;

class ISystemSoundPlayers {
 public:
  virtual ~ISystemSoundPlayers() = default;

  // Interface sound `index` (the caller keeps it in range): played from
  // its start, once or looped; stopped.
  virtual void Play(int index, bool loop) = 0;
  virtual void Stop(int index) = 0;
  // Loads the sound file into interface sound `index` (the title's set-up);
  // false when it cannot be read, the slot then keeps what it had. The
  // default loads nothing, for fakes that leave loading alone.
  virtual bool Load(int /*index*/, const std::string& /*path*/) { return false; }
};

// The sound system's: its sixteen interface-sound players.
class CSystemSoundPlayers final : public ISystemSoundPlayers {
 public:
  explicit CSystemSoundPlayers(CWaveSound* players) : players_(players) {}
  void Play(int index, bool loop) override;
  void Stop(int index) override;
  bool Load(int index, const std::string& path) override;

 private:
  CWaveSound* players_;
};
