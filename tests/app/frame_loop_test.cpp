// Frame sequences of CFrameLoop::Frame and the dispatch of CADV::MainProc to
// the screens,
// on the offscreen device with a fixed-step clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adv_test_host.h"
#include "app/frame_log_device.h"
#include "base/frame_context.h"
#include "base/loaded_window_byte.h"
#include "base/log.h"
#include "base/screen.h"
#include "pack_fixture.h"
#include "png_writer.h"
#include "resources/pack_file.h"
#include "temp_dir.h"
#include "test_screens.h"

namespace {

// The screens of a probe table write into the frame log.
FrameLog* gProbeLog = nullptr;
// Set by the fixture to the host's clock, since the probe procedures are plain functions that
// receive nothing but the game object.
CFixedStepClock* gProbeClock = nullptr;
// -1 leaves the mode alone.
int gSwitchModeTo = -1;   // a procedure moves GameMode here
bool gDialogQuits = false;
// Lets the procedure take 5 ms, so that a stamp taken before it differs from the clock during the
// drawing step.
bool gProcAdvancesClock = false;

// An entry such as "proc 1 click 10" means mode 1 with a left click and no right click. It is
// written before the mode can change, so it names the mode the frame began with.
void ProbeProc(CADV& adv) {
  gProbeLog->push_back("proc " + std::to_string(adv.Mode()) + " click " +
                       std::to_string(adv.FrameInput().LeftClick()) + std::to_string(adv.FrameInput().RightClick()));
  if (gProcAdvancesClock) gProbeClock->Advance(5);
  if (gSwitchModeTo >= 0) adv.ShowMode(gSwitchModeTo);
}

// Names the mode at drawing time, which differs from that of the "proc" entry if the procedure
// moved it. The extra entry "stale stamp" appears only if the frame's stamp is not the current
// time.
void ProbeFlip(CADV& adv) {
  gProbeLog->push_back("flip " + std::to_string(adv.Mode()));
  if (gProcAdvancesClock && adv.FrameStamp() != gProbeClock->NowMs()) gProbeLog->push_back("stale stamp");
}

// The dialog's step logs whether the dialog holds a yes to quitting as it
// starts; with gDialogQuits the game's dialog then runs on the frame's
// input (Left and Enter held: its yes to quitting).
class CProbeDialog final : public IScreen {
 public:
  explicit CProbeDialog(AdvTestHost& host) : host_(host) {}
  void Flip(FrameContext& frame) override {
    CConfirmDialog& dialog = host_.adv().ConfirmDialog();
    // Logged before the game's dialog runs, so the digit shows what was left from earlier and not
    // a yes given in this step.
    gProbeLog->push_back("dialog " + std::to_string(dialog.QuitConfirmed() ? 1 : 0));
    if (gDialogQuits) dialog.Flip(frame);
  }

 private:
  AdvTestHost& host_;
};

// The game's dialog says yes to quitting outside the frame loop, so that
// the next frame begins with the decision still held: a frame of its own
// on the game's input with Left and Enter newly pressed.
// The yes writes text.dat: into a directory of its own.
void ConfirmQuitBeforeTheFrame(AdvTestHost& h) {
  TempDir dir;
  ScopedChdir in_dir(dir.path());
  CADV& adv = h.adv();
  // The dialog opens on "no": Left moves to "yes" and Enter accepts it.
  h.input().SetKey(kDikLeft, true);
  h.input().SetKey(kDikReturn, true);
  adv.FrameInput().Devices().UpdateKeyboard();
  // The same kind of context that a frame hands to its screens, built by hand from the game
  // object's own device, input and settings.
  FrameContext frame{adv.Device(), adv.FrameInput(), adv.Settings().Record(), 16, h.clock().NowMs(), adv.FrameStamp()};
  adv.ConfirmDialog().Flip(frame);
  h.input().ReleaseAll();
  // The release has to be polled as well, so that the frame under test begins with both keys up.
  adv.FrameInput().Devices().UpdateKeyboard();
  ASSERT_TRUE(adv.ConfirmDialog().QuitConfirmed());
}

// Every mode's screen writes into the frame log (the dialog's probe is put
// in place by the fixture).
CTestScreens MakeProbeScreens() {
  CTestScreens screens;
  // Each mode gets the same pair, so the number in the log entry alone tells which screen ran.
  for (int32_t mode = 0; mode < kGameModeCount; ++mode) screens.Set(mode, ProbeProc, ProbeFlip);
  return screens;
}

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The probes reach the log and the switches through globals, so each test points them to its
    // own log and puts the switches back to "off".
    log_ = std::make_shared<FrameLog>();
    gProbeLog = log_.get();
    gSwitchModeTo = -1;
    gDialogQuits = false;
    gProcAdvancesClock = false;
    std::string error;
    std::unique_ptr<CGfxDevice> inner = CreateOffscreenGfxDevice(&error);
    ASSERT_NE(inner, nullptr) << error;
    // The wrapper logs the device calls into the same list the probes use; the raw pointer is kept
    // for injecting failures after the ownership has moved to the host.
    auto device = std::make_unique<CFrameLogDevice>(std::move(inner), log_);
    device_ = device.get();
    ASSERT_TRUE(host_.Start(true, true, std::move(device)));
    gProbeClock = &host_.clock();
    probe_screens_.Install(host_.adv());
    host_.adv().SetDialog(&probe_dialog_);
    // Drops what the set-up has logged so far.
    log_->clear();
  }
  // The global does not own the log, which may go with the fixture.
  void TearDown() override { gProbeLog = nullptr; }

  // The log of one frame.
  FrameLog RunFrame() {
    // Cleared first, so the result holds this frame only, without entries from the preparation of
    // a case.
    log_->clear();
    EXPECT_EQ(host_.Frame(), 0);
    return *log_;
  }

  std::shared_ptr<FrameLog> log_;
  CFrameLogDevice* device_ = nullptr;
  // Declared before the dialog probe, which keeps a reference to it.
  AdvTestHost host_;
  CTestScreens probe_screens_ = MakeProbeScreens();
  CProbeDialog probe_dialog_{host_};
};

// A frame in the opening mode, which is mode 1, with no click, no open dialog and a working
// device.
const FrameLog kNormalFrame = {"level", "clear", "begin", "proc 1 click 00", "flip 1", "end", "present"};

// Each row starts from the same state, disturbs one thing, compares the log of one frame, and then
// shows that the loop has found its way back to kNormalFrame.
TEST_F(FrameLoopTest, Sequences) {
  struct Case {
    const char* name;
    // Runs after the common preparation and just before the logged frame.
    std::function<void(AdvTestHost&, CFrameLogDevice&)> before;
    FrameLog want;
    // Set for the lost device, which does not recover by itself: each frame logs only "level"
    // until the level changes to one that asks for a reset.
    bool stays_lost = false;  // the device comes back through a reset first
  };
  const Case cases[] = {
      {"normal", [](AdvTestHost&, CFrameLogDevice&) {}, kNormalFrame},
      {"lost: nothing drawn or presented",
       [](AdvTestHost&, CFrameLogDevice& d) { d.InjectCooperativeLevel(GfxCoopLevel::kLost); },
       {"level"},
       true},
      {"needs a reset: reset, nothing drawn",
       [](AdvTestHost&, CFrameLogDevice& d) { d.InjectCooperativeLevel(GfxCoopLevel::kNeedsReset); },
       {"level", "reset"}},
      {"a failed clear skips the scene but presents",
       [](AdvTestHost&, CFrameLogDevice& d) { d.fail_clears = 1; },
       {"level", "clear failed", "present"}},
      {"a failed present resets",
       [](AdvTestHost&, CFrameLogDevice& d) { d.fail_presents = 1; },
       {"level", "clear", "begin", "proc 1 click 00", "flip 1", "end", "present failed", "reset"}},
      {"not ready: the scene runs no screen",
       [](AdvTestHost& h, CFrameLogDevice&) { h.adv().SetReady(false); },
       {"level", "clear", "begin", "end", "present"}},
      {"the procedure's new mode draws in the same frame",
       [](AdvTestHost&, CFrameLogDevice&) { gSwitchModeTo = 3; },
       {"level", "clear", "begin", "proc 1 click 00", "flip 3", "end", "present"}},
      {"an open dialog runs after the screen, its flag cleared first",
       [](AdvTestHost& h, CFrameLogDevice&) {
         // The quit dialog is open and already holds a yes when the frame begins. The expected
         // "dialog 0" shows that this old yes is cleared before the dialog's step, and the missing
         // "shutdown" that it does not end the program.
         h.adv().AskConfirm(CConfirmDialog::kDialogQuit);
         ConfirmQuitBeforeTheFrame(h);
       },
       {"level", "clear", "begin", "proc 1 click 00", "flip 1", "dialog 0", "end", "present"}},
      {"a left click reaches the screen",
       [](AdvTestHost& h, CFrameLogDevice&) { h.input().SetButton(0, true); },
       {"level", "clear", "begin", "proc 1 click 10", "flip 1", "end", "present"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gSwitchModeTo = -1;
    // The state left by the previous row is undone before the next disturbance. A button that
    // stayed down would give no new press in the row about the left click.
    host_.input().ReleaseAll();
    host_.Frame();  // the buttons' release is seen
    host_.adv().ShowMode(kModeOpening);
    host_.adv().ConfirmDialog().Close(host_.adv().FrameInput());
    c.before(host_, *device_);
    EXPECT_EQ(RunFrame(), c.want);
    if (c.stays_lost) {
      // A second frame shows that the loss lasts, and the reset then takes up a whole frame
      // without drawing.
      EXPECT_EQ(RunFrame(), (FrameLog{"level"}));
      device_->InjectCooperativeLevel(GfxCoopLevel::kNeedsReset);
      EXPECT_EQ(RunFrame(), (FrameLog{"level", "reset"}));
    }
    // Whatever happened, the next frame is a normal one.
    gSwitchModeTo = -1;
    // Undoes the effects of the row itself, such as the open dialog, the changed mode or the game
    // object set not ready. Without this the next frame could not equal kNormalFrame.
    host_.adv().ShowMode(kModeOpening);
    host_.adv().ConfirmDialog().Close(host_.adv().FrameInput());
    host_.adv().SetReady(true);
    host_.input().ReleaseAll();
    EXPECT_EQ(RunFrame(), kNormalFrame) << "after: " << c.name;
  }
}

TEST_F(FrameLoopTest, AFailedResetSuspendsGameWorkUntilARetrySucceeds) {
  // Two attempts fail and the third succeeds. The level is injected only once: the loop asks again
  // in each frame and retries, without clearing or presenting in between.
  device_->InjectResetFailures(2);
  device_->InjectCooperativeLevel(GfxCoopLevel::kNeedsReset);
  EXPECT_EQ(RunFrame(), (FrameLog{"level", "reset failed"}));
  EXPECT_FALSE(host_.adv().Ready());
  EXPECT_EQ(RunFrame(), (FrameLog{"level", "reset failed"}));
  EXPECT_EQ(RunFrame(), (FrameLog{"level", "reset"}));
  // Readiness returns with the successful reset, but drawing starts only in the frame after it.
  EXPECT_TRUE(host_.adv().Ready());
  EXPECT_EQ(RunFrame(), kNormalFrame);
  // The fixed render state is back after the reset.
  EXPECT_EQ(host_.device()->GetRenderState(GfxState::AlphaBlendEnable), 1u);
  EXPECT_EQ(host_.device()->GetRenderState(GfxState::CullMode), kCullNone);
  EXPECT_EQ(host_.device()->GetTextureStageState(GfxStageState::AlphaOp), kTopModulate);
}

TEST_F(FrameLoopTest, ElapsedTimeCountsFromTheLastFrameAlsoThroughSkippedFrames) {
  // The first frame counts from device creation, so it includes the set-up.
  host_.clock().Advance(300);
  RunFrame();
  // 300 ms of waiting plus the 16 ms step of the clock; the next frame is back to 16.
  EXPECT_EQ(host_.adv().FrameMs(), 316u);
  RunFrame();
  EXPECT_EQ(host_.adv().FrameMs(), 16u);

  device_->InjectCooperativeLevel(GfxCoopLevel::kLost);
  RunFrame();
  RunFrame();
  EXPECT_EQ(host_.adv().FrameMs(), 16u) << "a lost frame reaches no game object";
  device_->InjectCooperativeLevel(GfxCoopLevel::kNeedsReset);
  RunFrame();
  host_.clock().Advance(4);
  RunFrame();
  // The 4 ms added here plus one step of 16. If the two lost frames and the reset frame had not
  // moved the last frame time, their 48 ms would be included and give 68.
  EXPECT_EQ(host_.adv().FrameMs(), 20u) << "skipped frames still move the last frame time";

  // The stamp is taken between the procedure and the drawing step.
  gProcAdvancesClock = true;
  FrameLog log = RunFrame();
  // ProbeFlip compares the stamp with the clock after the procedure has used its 5 ms, so a stamp
  // taken too early would show up in the log.
  EXPECT_EQ(std::count(log.begin(), log.end(), "stale stamp"), 0);
  EXPECT_EQ(host_.adv().FrameStamp(), host_.clock().NowMs());
}

// What a screen is handed each frame: the frame's milliseconds and start,
// the stamp (the last frame's during the procedure, this frame's during
// the drawing step), the device, the game object's input and settings.
class ContextProbe : public IScreen {
 public:
  // A copy of the values in one frame context. Device, input and settings are kept as addresses,
  // because the test asks whether they are the very objects of the host.
  struct Seen {
    uint32_t ms, start_ms, stamp;
    CGfxDevice* device;
    CFrameInput* input;
    SettingsBlock* settings;
  };
  explicit ContextProbe(CFixedStepClock& clock) : clock_(clock) {}
  void Proc(FrameContext& frame) override {
    // Recorded before the clock moves, so the stamp seen here is still the one of the last frame.
    proc.push_back(Take(frame));
    clock_.Advance(5);  // the procedure takes time
  }
  void Flip(FrameContext& frame) override { flip.push_back(Take(frame)); }
  static Seen Take(const FrameContext& f) { return {f.ms, f.start_ms, f.stamp, f.device, &f.input, &f.settings}; }

  std::vector<Seen> proc, flip;

 private:
  CFixedStepClock& clock_;
};

TEST_F(FrameLoopTest, AScreenIsHandedTheFramesTimesDeviceInputAndSettings) {
  ContextProbe probe(host_.clock());
  // Takes the place of the logging screen for the opening mode, so the log has no entries from
  // that screen here.
  host_.adv().SetScreen(kModeOpening, &probe);
  RunFrame();
  // Only the procedure moves the clock after the frame's start, so the start lies 5 ms before the
  // time now.
  const uint32_t first_start = host_.clock().NowMs() - 5;
  RunFrame();
  const uint32_t second_start = host_.clock().NowMs() - 5;
  ASSERT_EQ(probe.proc.size(), 2u);
  ASSERT_EQ(probe.flip.size(), 2u);
  EXPECT_EQ(probe.proc[0].start_ms, first_start);
  EXPECT_EQ(probe.flip[0].start_ms, first_start);
  EXPECT_EQ(probe.flip[0].stamp, first_start + 5) << "taken after the procedure";
  EXPECT_EQ(probe.proc[1].start_ms, second_start);
  // If the first frame starts at S, its procedure ends at S + 5 and the next step of 16 brings the
  // second start to S + 21.
  EXPECT_EQ(probe.proc[1].ms, 16u + 5u) << "from the last frame's start";
  EXPECT_EQ(probe.proc[1].stamp, first_start + 5) << "the procedure sees the last frame's stamp";
  EXPECT_EQ(probe.flip[1].stamp, second_start + 5);
  EXPECT_EQ(probe.flip[1].ms, probe.proc[1].ms);
  // The first pair of contexts is covered by the time checks; the second is enough to compare the
  // objects, in both steps.
  for (const ContextProbe::Seen& seen : {probe.proc[1], probe.flip[1]}) {
    EXPECT_EQ(seen.device, host_.device());
    EXPECT_EQ(seen.input, &host_.adv().FrameInput());
    EXPECT_EQ(seen.settings, &host_.adv().Settings().Record());
  }
  EXPECT_EQ(host_.adv().FrameMs(), probe.proc[1].ms);
  EXPECT_EQ(host_.adv().FrameStamp(), probe.flip[1].stamp);
  // The probe is a local object, so the game object must forget its address before the test
  // returns.
  host_.adv().SetScreen(kModeOpening, nullptr);
}

// The requests a screen makes of the program: the window mode switches at
// the end of the frame, the quit ends the program after it.
void RequestWindowSwitch(CADV& adv) { adv.Program().RequestWindowSwitch(); }
void RequestQuit(CADV& adv) { adv.Program().RequestQuit(); }

TEST_F(FrameLoopTest, AScreensRequestsReachTheProgramAtTheEndOfTheFrame) {
  CTestScreens screens;
  // No drawing step is given and the request writes nothing into the log, so "begin" is followed
  // directly by "end".
  screens.Set(kModeOpening, RequestWindowSwitch, nullptr);
  screens.Install(host_.adv());
  ASSERT_TRUE(host_.adv().Program().Windowed());
  // The request is made between "begin" and "end", but the reset comes only after "present", so
  // the running frame is completed in the old mode.
  EXPECT_EQ(RunFrame(), (FrameLog{"level", "clear", "begin", "end", "present", "reset"}));
  EXPECT_FALSE(host_.adv().Program().Windowed());
  EXPECT_TRUE(host_.window().IsFullscreen());

  // Replaces the first request, which would otherwise switch the window again in the next frame.
  screens.Set(kModeOpening, RequestQuit, nullptr);
  screens.Install(host_.adv());
  EXPECT_EQ(RunFrame(), (FrameLog{"level", "clear", "begin", "end", "present", "shutdown"}));
  EXPECT_FALSE(host_.loop().Created());
}

TEST_F(FrameLoopTest, InputIsPolledInLostFrames) {
  device_->InjectCooperativeLevel(GfxCoopLevel::kLost);
  host_.input().SetKey(kDikSpace, true);
  RunFrame();
  // The frame stops after asking for the device's level, yet the key is known to be down: polling
  // does not depend on drawing.
  EXPECT_TRUE(host_.devices().IsKeyDown(kDikSpace));
}

TEST_F(FrameLoopTest, ANotReadyFrameSleepsAMillisecondAndLeavesTheClicks) {
  host_.adv().SetReady(false);
  host_.input().SetButton(0, true);
  const uint64_t slept = host_.clock().SleptMs();
  // MainProc is called directly, without the loop around it. While the game object is not ready it
  // answers -1 instead of running a screen.
  EXPECT_EQ(host_.adv().MainProc(16, host_.clock().NowMs()), -1);
  EXPECT_EQ(host_.clock().SleptMs(), slept + 1);
  // The button held down in the source has not become a click of the frame.
  EXPECT_FALSE(host_.adv().FrameInput().LeftClick());
}

TEST_F(FrameLoopTest, QuitPresentsTheFrameThenReleasesTheDeviceAndPostsQuit) {
  TempDir dir;  // the dialog's yes writes text.dat
  ScopedChdir in_dir(dir.path());
  host_.adv().AskConfirm(CConfirmDialog::kDialogQuit);
  // Both keys are first seen by the poll of the frame below. With gDialogQuits set, the game's
  // dialog runs after the probe has logged "dialog 0" and takes them as its yes.
  host_.input().SetKey(kDikLeft, true);
  host_.input().SetKey(kDikReturn, true);
  gDialogQuits = true;
  // The yes is given in the middle of the frame, which is still ended and presented; the shutdown
  // is the last entry.
  EXPECT_EQ(RunFrame(), (FrameLog{"level", "clear", "begin", "proc 1 click 00", "flip 1", "dialog 0", "end",
                                  "present", "shutdown"}));
  EXPECT_FALSE(host_.loop().Created());
  EXPECT_EQ(host_.adv().Device(), nullptr) << "the game forgets the device before it goes";
  EXPECT_EQ(host_.loop().Frame(), -1) << "frames after clean-up do nothing";
  EXPECT_TRUE(host_.loop().Cleanup()) << "a second clean-up does nothing";
  // A start value other than the expected 0, so the check below shows that the quit message really
  // delivered its code.
  int code = -5;
  EXPECT_TRUE(host_.PumpMessages(&code));
  EXPECT_EQ(code, 0);
  // Texture holders released after the device do nothing.
  host_.adv().Kit().SystemTexture(0).Release();
  EXPECT_FALSE(host_.adv().Kit().SystemTexture(0).IsCreated());
}

TEST_F(FrameLoopTest, AltEnterSwitchesTheModeOncePerPress) {
  CADV& adv = host_.adv();
  const uint8_t byte0 = adv.Settings().Record().window_mode;
  host_.input().SetKey(kDikLMenu, true);
  // Alt alone is held for one frame first, so the switch below is due to the new press of Enter.
  RunFrame();
  host_.input().SetKey(kDikReturn, true);
  // The screen still runs and is presented in the old mode; the reset for the new mode follows.
  EXPECT_EQ(RunFrame(), (FrameLog{"level", "clear", "begin", "proc 1 click 00", "flip 1", "end", "present",
                                  "reset"}));
  EXPECT_FALSE(host_.loop().Windowed());
  EXPECT_TRUE(host_.window().IsFullscreen());
  // The settings record follows the window mode, and the second switch must bring back the byte
  // saved above.
  EXPECT_NE(adv.Settings().Record().window_mode, byte0);
  EXPECT_TRUE(adv.Ready());
  EXPECT_FALSE(host_.devices().IsKeyPressed(kDikReturn)) << "the switch ate the Enter press";
  EXPECT_EQ(host_.device()->GetRenderState(GfxState::AlphaBlendEnable), 1u);

  // Held on: no more switches.
  EXPECT_EQ(RunFrame(), kNormalFrame);
  EXPECT_EQ(RunFrame(), kNormalFrame);

  // Enter again: back to the window.
  host_.input().SetKey(kDikReturn, false);
  // The release needs a frame of its own to be polled, or the next Enter would not count as a new
  // press.
  RunFrame();
  host_.input().SetKey(kDikReturn, true);
  RunFrame();
  EXPECT_TRUE(host_.loop().Windowed());
  EXPECT_FALSE(host_.window().IsFullscreen());
  EXPECT_EQ(adv.Settings().Record().window_mode, byte0);
}

TEST_F(FrameLoopTest, ClicksAreTakenOnlyWhileTheWindowIsActive) {
  host_.Activate(false);
  host_.input().SetButton(0, true);
  // Entry 3 follows "level", "clear" and "begin" and is the procedure's line with the two click
  // digits.
  EXPECT_EQ(RunFrame()[3], "proc 1 click 00");
  EXPECT_TRUE(host_.devices().IsMouseButtonPressed(0)) << "the press was left for later";

  // The left button goes up and the right one goes down while the window is inactive. Once it is
  // active, the expected "01" reports the right press, which is still held, and no longer the left
  // one.
  host_.input().SetButton(0, false);
  host_.input().SetButton(1, true);
  RunFrame();
  host_.Activate(true);
  EXPECT_EQ(RunFrame()[3], "proc 1 click 01") << "the press is still there once active";
  EXPECT_EQ(RunFrame()[3], "proc 1 click 00") << "and reported once";
  EXPECT_FALSE(host_.adv().FrameInput().RightClick()) << "the clicks last one frame";
}

TEST_F(FrameLoopTest, ThePointerLeavingTheScreenHidesTheGameCursor) {
  CADV& adv = host_.adv();
  const struct {
    int x, y;
    // The byte as it was loaded, not the current one. With 1 a pointer off the screen counts as
    // outside and hides the cursor; with 0 the pointer counts as inside even at (-50, -50), and
    // the cursor stays.
    uint8_t loaded_byte;
    uint8_t want_inside;
    bool want_visible;
  } steps[] = {
      {10, 10, 1, 1, true},    {799, 599, 1, 1, true}, {800, 300, 1, 0, false}, {-1, 300, 1, 0, false},
      {400, 600, 1, 0, false}, {400, 300, 1, 1, true}, {-50, -50, 0, 1, true},  {400, 300, 0, 1, true},
  };
  TempDir dir;
  ScopedChdir in_game(dir.path());
  // Saved so that the record's current mode can be put back after each load; between the rows only
  // the loaded byte and the pointer then differ.
  const uint8_t window_byte = adv.Settings().Record().window_mode;
  for (const auto& s : steps) {
    ASSERT_TRUE(LoadWindowByte(adv.Settings(), s.loaded_byte));
    adv.Settings().Record().window_mode = window_byte;
    host_.input().SetPointer(s.x, s.y);
    RunFrame();
    // The position is passed on unclamped, also for -1 or 800. The screen covers 0 to 799 across
    // and 0 to 599 down, so (799, 599) is still inside.
    EXPECT_EQ(adv.FrameInput().PointerX(), s.x);
    EXPECT_EQ(adv.FrameInput().PointerY(), s.y);
    EXPECT_EQ(adv.FrameInput().PointerInside(), s.want_inside != 0) << s.x << "," << s.y;
    EXPECT_EQ(host_.window().CursorVisible(), s.want_visible) << s.x << "," << s.y;
  }
}

TEST(GameScreensTest, ModesWithoutAScreenDrawBlack) {
  AdvTestHost host;
  ASSERT_TRUE(host.Start());
  // -1 and 99 lie outside the range of modes, and such a number must give a black picture like the
  // others.
  for (int mode : {0, 1, 2, 7, 10, 13, -1, 99}) {
    host.adv().ShowMode(mode);
    // A story that has not begun (no script, nothing to wait for) shows
    // nothing either.
    host.adv().Story().State().SetScript(0);
    EXPECT_EQ(host.Frame(), 0);
    const std::vector<uint32_t> pixels = host.Shot();
    ASSERT_EQ(pixels.size(), 800u * 600u);
    size_t lit = 0;
    // The mask removes the top byte, so a pixel counts as lit only if one of its colour parts is
    // not 0.
    for (uint32_t p : pixels) lit += (p & 0xFFFFFFu) != 0;
    EXPECT_EQ(lit, 0u) << "mode " << mode;
  }
}

TEST(GameScreensTest, AFullScreenStartSwitchesBackToAWindow) {
  AdvTestHost host;
  // The second argument is false for a full-screen start.
  ASSERT_TRUE(host.Start(true, false));
  EXPECT_FALSE(host.loop().Windowed());
  EXPECT_TRUE(host.window().IsFullscreen());
  // The right Alt works like the left one, and both keys may go down in the same poll.
  host.input().SetKey(kDikRMenu, true);
  host.input().SetKey(kDikReturn, true);
  host.Frame();
  EXPECT_TRUE(host.loop().Windowed());
  EXPECT_FALSE(host.window().IsFullscreen());
}

// system.pkd with the three system pictures: systex1 green where the
// first small rollback button is cut from and blue elsewhere, systex2
// missing, systex3 of the wrong size.
class InitTest : public ::testing::Test {
 protected:
  // Builds an opaque square PNG in memory. With mark_button the pixels with x from 64 to 127 and y
  // from 0 to 15 are green, a block of 64 by 16, and the rest are blue.
  static std::vector<uint8_t> Picture(int size, bool mark_button) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const bool button = mark_button && x >= 64 && x < 128 && y < 16;
        // Four bytes per pixel, row by row: in a picture 256 wide, pixel (64, 0) starts at byte
        // 256.
        uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
        p[0] = 0;
        p[1] = button ? 255 : 0;
        p[2] = button ? 0 : 255;
        p[3] = 255;
      }
    }
    std::vector<uint8_t> png;
    EXPECT_TRUE(EncodePng(MakeRgbaPicture(size, size, rgba), &png));
    return png;
  }

  void SetUp() override {
    const std::vector<uint8_t> systex1 = Picture(256, true);
    const std::vector<uint8_t> systex3 = Picture(128, false);
    // The pack has to be open before a test starts its host, because the host is handed the
    // address of archives_ and reads the pictures during its set-up.
    ASSERT_TRUE(OpenPack(dir_ / "system.pkd",
                         {{"SYSTEM\\systex1.png", std::string(systex1.begin(), systex1.end())},
                          {"SYSTEM\\systex3.png", std::string(systex3.begin(), systex3.end())}},
                         &archives_.system));
    // After this the log holds only what the host writes, which the test of the set-up searches.
    gLog.Clear();
  }

  TempDir dir_;
  GameArchives archives_;  // the archives of the test's host
};

// Drawn at 64 by 16, the size of the green block, so one texel covers one pixel and the edges can
// be checked exactly.
void DrawFirstRollbackButton(CADV& adv) { adv.Kit().RollbackButtonSmall(0).Draw(adv.Device(), 100, 100, 64, 16); }

TEST_F(InitTest, SetsUpTheGameObject) {
  AdvTestHost host(HostOptions{.archives = &archives_});
  ASSERT_TRUE(host.Start());
  CADV& adv = host.adv();
  EXPECT_EQ(adv.Mode(), kModeOpening);
  EXPECT_TRUE(adv.Ready());
  EXPECT_FLOAT_EQ(adv.Device()->SpriteDepth(), 0.9f);
  EXPECT_TRUE(adv.MessageWindow().HiddenByScript());
  EXPECT_EQ(adv.Kit().FadeQuad().GetColor(0), 0x000000u);
  EXPECT_EQ(adv.Kit().WhiteQuad().GetColor(3), 0xFFFFFFu);
  EXPECT_EQ(adv.Kit().FadeQuad().GetTexture(), nullptr);
  // This includes the textures of the missing and the wrongly sized picture: a picture that cannot
  // be used is logged, but its texture is still made.
  for (int i = 0; i < CInterfaceKit::kSystemTextureCount; ++i) EXPECT_TRUE(adv.Kit().SystemTexture(i).IsCreated()) << i;
  // Only the title textures that its tiles fill are made.
  for (int i = 0; i < CInterfaceKit::kTitleTextureCount; ++i)
    EXPECT_EQ(adv.Kit().TitleTexture(i).IsCreated(), i < 4) << "title texture " << i;
  // Pieces of the interface refer to the kit's own textures by address, so the same object is
  // expected here and not just an equal one.
  EXPECT_EQ(adv.Kit().PanelPiece(3).GetTexture(), &adv.Kit().SystemTexture(0));
  EXPECT_EQ(adv.Kit().WideButtonSecond(1).GetTexture(), &adv.Kit().SystemTexture(2));
  EXPECT_EQ(host.window().CursorVisible(), true);

  // The pictures that could not be used are named in the log.
  std::string log;
  // The lines are joined so that one search covers the whole log.
  for (const std::string& line : gLog.Lines()) log += line;
  EXPECT_EQ(log.find("systex1"), std::string::npos) << log;
  EXPECT_NE(log.find("SYSTEM\\systex2.png: the picture cannot be loaded"), std::string::npos) << log;
  EXPECT_NE(log.find("SYSTEM\\systex3.png: the picture is 128x128, not 256x256"), std::string::npos) << log;

  // Init runs once.
  adv.ShowMode(7);
  host.loop().Initialize();
  EXPECT_EQ(adv.Mode(), 7);
}

TEST_F(InitTest, ButtonsShowTheirTexelsOfTheSystemPicture) {
  AdvTestHost host(HostOptions{.archives = &archives_});
  ASSERT_TRUE(host.Start());
  CTestScreens screens;
  // No procedure is needed: the drawing step alone puts the button on the screen.
  screens.Set(kModeOpening, nullptr, DrawFirstRollbackButton);
  screens.Install(host.adv());
  host.Frame();
  const std::vector<uint32_t> pixels = host.Shot();
  ASSERT_EQ(pixels.size(), 800u * 600u);
  // Reads one pixel from rows of 800 and drops the top byte, leaving red, green and blue.
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 800 + x] & 0xFFFFFFu; };
  EXPECT_EQ(at(100, 100), 0x00FF00u);
  // The last pixel of the button: 100 + 63 = 163 and 100 + 15 = 115. The points (99, 100), (164,
  // 100) and (100, 116) lie just outside and must stay black, so no blue from beside the block may
  // appear either.
  EXPECT_EQ(at(163, 115), 0x00FF00u);
  EXPECT_EQ(at(131, 107), 0x00FF00u);
  EXPECT_EQ(at(99, 100), 0u);
  EXPECT_EQ(at(164, 100), 0u);
  EXPECT_EQ(at(100, 116), 0u);
}

}  // namespace
