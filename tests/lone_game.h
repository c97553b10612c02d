// A game object built alone on archives that stay closed (tests/test_game.h
// for one on the test's archives), on the real clock or the test's clock.
#pragma once

#include <memory>

#include "resources/game_archives.h"
#include "test_game.h"

inline std::unique_ptr<CADV> MakeLoneGame(IClock* clock = nullptr) {
  static const GameArchives closed;
  return std::make_unique<CTestGame>(closed, clock);
}
