// The whole frame in-process, for tests of the game object and its
// screens: a CProgram on the heap (its CADV and CFrameLoop) on the offscreen
// drawing device, a headless window, the virtual input source behind the
// program's input devices and a fixed-step clock as the program's clock.
//
//   AdvTestHost host;                  // 16 ms a frame
//   ASSERT_TRUE(host.Start());         // device, activation, CADV::Init
//   host.input().SetKey(kDikSpace, true);
//   host.Frame();                      // one CFrameLoop::Frame
//   std::vector<uint32_t> pixels = host.Shot();
//
// What the game object works with instead of its own parts (the sound
// players, the movie opener, the message window's glyphs) is given before
// Start, in HostOptions; the game object has them from its set-up on (the
// players' sound device, too, for tests that play and look at sounds):
//
//   HostOptions options;
//   options.script_sound = &recording_sound;
//   AdvTestHost host(options);
//
// The archives the game object reads are the host's own, or the test's
// given in HostOptions (for a test that starts more than one host on
// them): the test opens them through archives() before Start
// (tests/pack_fixture.h), and may open another in their place while the
// game runs. One host at a time per process: it uses the message-box
// settings.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "base/input_devices.h"
#include "app/startup.h"
#include "movie/movie_opener.h"
#include "platform/gfx_device.h"
#include "platform/glyph_source.h"
#include "platform/platform_clock.h"
#include "platform/platform_input.h"
#include "platform/platform_window.h"
#include "resources/game_archives.h"
#include "sound/script_sound.h"
#include "sound/sound_system.h"
#include "sound/system_sound.h"

struct HostOptions {
  uint32_t step_ms = 16;     // the fixed clock's step, one a frame
  uint32_t start_ms = 1000;  // the clock at the start
  // In place of the game's own (null: the game's own).
  IScriptSoundPlayers* script_sound = nullptr;  // the story's music, effects and voices
  ISystemSoundPlayers* system_sound = nullptr;  // the interface sounds
  IMovieOpener* movie_opener = nullptr;         // how movies are opened
  // The device the program's players get with the start volumes before
  // the set-up (null: none, the game is silent); the test keeps it.
  CAudioDevice* sound_device = nullptr;
  // Makes the message window's glyph source (empty: the system's fonts).
  std::function<std::unique_ptr<IGlyphSource>()> glyph_source;
  // The archives the game reads (null: the host's own); they outlive the
  // host.
  GameArchives* archives = nullptr;
};

class AdvTestHost {
 public:
  explicit AdvTestHost(HostOptions options) : options_(std::move(options)), clock_(options_.step_ms, options_.start_ms) {}
  explicit AdvTestHost(uint32_t step_ms = 16, uint32_t start_ms = 1000)
      : AdvTestHost(HostOptions{.step_ms = step_ms, .start_ms = start_ms}) {}
  ~AdvTestHost() { Stop(); }
  AdvTestHost(const AdvTestHost&) = delete;
  AdvTestHost& operator=(const AdvTestHost&) = delete;

  // Takes the device (the offscreen device when none is given; a test may
  // pass one that wraps it), windowed or full screen, shows the window and
  // delivers its activation, then runs CFrameLoop::Initialize unless told
  // not to.
  ::testing::AssertionResult Start(bool initialize = true, bool windowed = true,
                                   std::unique_ptr<CGfxDevice> device = nullptr) {
    std::string error;
    if (!device) device = CreateOffscreenGfxDevice(&error);
    if (!device) return ::testing::AssertionFailure() << "no offscreen device: " << error;
    program_ = std::make_unique<CProgram>(archives(), clock_);
    program_->Input().Initialize(&input_);
    // The sound players' fades step on the host's clock, as the runner's
    // step on the program's.
    program_->Sound().UseClock(clock_);
    if (options_.sound_device != nullptr) program_->Sound().SetUp(options_.sound_device, SoundStartLevels{}, clock_);
    CADV& game = program_->Game();
    if (options_.script_sound != nullptr) game.script_sound = options_.script_sound;
    if (options_.system_sound != nullptr) game.ChoicePieces().SetSound(options_.system_sound);
    if (options_.movie_opener != nullptr) game.MovieFrame().SetOpener(options_.movie_opener);
    if (options_.glyph_source) game.MessageWindow().Box().SetGlyphSource(options_.glyph_source());
    if (!loop().AdoptDevice(std::move(device), &window_, windowed))
      return ::testing::AssertionFailure() << "the device was not taken";
    window_.Show();
    PumpMessages();
    if (initialize) loop().Initialize();
    return ::testing::AssertionSuccess();
  }

  void Stop() {
    if (program_) {
      program_->Loop().Cleanup();
      program_.reset();
    }
  }

  // Advances the clock by one step and runs one frame, as the message loop
  // does when no message waits.
  int Frame() {
    clock_.AdvanceFrame();
    return loop().Frame();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // A key down for one frame and up for the next, so that the next press
  // is a new one.
  void Tap(uint8_t key) {
    input_.SetKey(key, true);
    Frame();
    input_.SetKey(key, false);
    Frame();
  }
  // A click at (x, y): the button down for one frame, up for the next.
  void Click(int x, int y, int button = 0) {
    input_.SetPointer(x, y);
    input_.SetButton(button, true);
    Frame();
    input_.SetButton(button, false);
    Frame();
  }

  // Hands every waiting window message to the window procedure; true when
  // the quit message came (its code in *exit_code).
  bool PumpMessages(int* exit_code = nullptr) {
    WindowMessage message;
    while (window_.PeekMessage(&message)) {
      if (message.type == WindowMessageType::kQuit) {
        if (exit_code != nullptr) *exit_code = message.exit_code;
        return true;
      }
      WndProc(loop(), adv(), message);
    }
    return false;
  }

  // The window's activation (or its loss) handed to the window procedure,
  // as the window's message would be.
  void Activate(bool active) {
    WindowMessage message;
    message.type = WindowMessageType::kActivate;
    message.active = active;
    WndProc(loop(), adv(), message);
  }

  // The back buffer (800 x 600 words, B, G, R, X in memory).
  std::vector<uint32_t> Shot() {
    std::vector<uint32_t> pixels;
    if (program_ && loop().GetDevice()) loop().GetDevice()->ReadBackBuffer(&pixels);
    return pixels;
  }

  // The archives the game object reads, for the test to open.
  GameArchives& archives() { return options_.archives != nullptr ? *options_.archives : own_archives_; }
  CFrameLoop& loop() { return program_->Loop(); }
  // The game object (adv() is the same).
  CADV& game() { return program_->Game(); }
  CADV& adv() { return program_->Game(); }
  CGfxDevice* device() { return loop().GetDevice(); }
  // The program's sound system: its players, as the screens left them.
  CSoundSystem& sound() { return program_->Sound(); }
  CVirtualInputSource& input() { return input_; }
  CFixedStepClock& clock() { return clock_; }
  // The program's input devices (what the frame polls).
  CInputDevices& devices() { return program_->Input(); }
  CHeadlessWindow& window() { return window_; }

 private:
  HostOptions options_;
  GameArchives own_archives_;  // outlives the program
  CFixedStepClock clock_;
  CVirtualInputSource input_;
  CHeadlessWindow window_{&input_};
  std::unique_ptr<CProgram> program_;
};
