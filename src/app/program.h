// The program's parts, built in the order they need each other and
// destroyed in reverse: the game object on the archives of its builder,
// then the frame loop that runs it, so that the loop's clean-up releases
// the game's device objects while the game is still there. The game asks
// the loop for what only the program can do (quit, the window mode, the
// window) through IProgramRequests; the loop runs the game's frames
// through IFrameClient.
// The runner (app/startup.cpp) and the in-process test host
// (tests/adv_test_host.h) build the program the same way: they own the
// archives, built before the program and destroyed after it, and open
// them; the game only reads them.
#pragma once

#include "app/adv.h"
#include "app/frame_loop.h"
#include "resources/game_archives.h"

class CProgram {
 public:
  explicit CProgram(const GameArchives& archives) : game_(archives), loop_(game_) { game_.SetProgram(&loop_); }
  CProgram(const CProgram&) = delete;
  CProgram& operator=(const CProgram&) = delete;

  CADV& Game() { return game_; }
  CFrameLoop& Loop() { return loop_; }

 private:
  CADV game_;
  CFrameLoop loop_;
};
