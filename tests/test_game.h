// A game object with a sound system of its own, for the tests that build
// the game without the program around it. No sound device is opened: the
// players refuse every file, as in a run without sound.
//
//   GameArchives archives;  // opened by the test as it needs
//   std::unique_ptr<CADV> adv = std::make_unique<CTestGame>(archives);
#pragma once

#include "app/adv.h"
#include "resources/game_archives.h"
#include "sound/sound_system.h"

// Built before the game object that drives it, destroyed after it.
struct TestGameSound {
  CSoundSystem sound;
};

class CTestGame : private TestGameSound, public CADV {
 public:
  explicit CTestGame(const GameArchives& archives) : CADV(archives, TestGameSound::sound) {}
};
