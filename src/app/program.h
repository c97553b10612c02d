// The program's parts, built in the order they need each other and
// destroyed in reverse: the input devices, the sound system (the device
// and every player), the game object (on the archives of its builder)
// that drives them, then the frame loop that runs the game,
// so that the loop's clean-up releases the game's device objects while
// the game is still there. The game asks the loop for what only the
// program can do (quit, the window mode, the window) through
// IProgramRequests; the loop runs the game's frames through IFrameClient.
// The clock is given (the real clock, or the fixed step of a headless run
// or a test) and must outlive the program; the input devices poll the
// source the runner or the test connects (Input().Initialize).
// The runner (app/startup.cpp) and the in-process test host
// (tests/adv_test_host.h) build the program the same way: they own the
// archives, built before the program and destroyed after it, and open
// them; the game only reads them.
#pragma once

#include "app/adv.h"
#include "app/frame_loop.h"
#include "base/input_devices.h"
#include "platform/platform_clock.h"
#include "resources/game_archives.h"
#include "sound/sound_system.h"

class CProgram {
 public:
  CProgram(const GameArchives& archives, IClock& clock)
      : clock_(clock), game_(archives, sound_, input_, clock_), loop_(game_, input_, clock_) {
    game_.SetProgram(&loop_);
  }
  CProgram(const CProgram&) = delete;
  CProgram& operator=(const CProgram&) = delete;

  CSoundSystem& Sound() { return sound_; }
  CADV& Game() { return game_; }
  CFrameLoop& Loop() { return loop_; }
  CInputDevices& Input() { return input_; }
  IClock& Clock() const { return clock_; }

 private:
  IClock& clock_;
  CInputDevices input_;
  CSoundSystem sound_;
  CADV game_;
  CFrameLoop loop_;
};
