// A game object built alone, without the program that would own its sound
// system, its input devices and its clock: a silent sound system of its
// own (no sound device: the players refuse every file, as in a run without
// sound), input devices without a source (every query reports nothing) and
// the real clock, or the test's clock.
//
//   GameArchives archives;  // opened by the test as it needs
//   std::unique_ptr<CADV> adv = std::make_unique<CTestGame>(archives);
//
// The archives and a test's clock must outlive the game object.
#pragma once

#include "app/adv.h"
#include "base/input_devices.h"
#include "platform/platform_clock.h"
#include "resources/game_archives.h"
#include "sound/sound_system.h"

// Built before the game object that drives them, destroyed after it.
struct TestGameParts {
  CSoundSystem sound;
  CInputDevices no_input;
  CRealClock real_clock;
};

class CTestGame : private TestGameParts, public CADV {
 public:
  explicit CTestGame(const GameArchives& archives, IClock* clock = nullptr)
      : CADV(archives, TestGameParts::sound, no_input, clock != nullptr ? *clock : real_clock) {}
};
