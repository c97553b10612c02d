// Frame sequences of CDirectX9::Frame and the dispatch of CADV::MainProc,
// on the offscreen device with a fixed-step clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adv_test_host.h"
#include "app/frame_log_device.h"
#include "app/log.h"
#include "pack_fixture.h"
#include "png_writer.h"
#include "resources/pack_file.h"
#include "temp_dir.h"

namespace {

// The screens of a probe table write into the frame log.
FrameLog* gProbeLog = nullptr;
CFixedStepClock* gProbeClock = nullptr;
int gSwitchModeTo = -1;   // a procedure moves GameMode here
bool gDialogQuits = false;
bool gProcAdvancesClock = false;

void ProbeProc(CADV& adv) {
  gProbeLog->push_back("proc " + std::to_string(adv.GameMode) + " click " + std::to_string(adv.left_click) +
                       std::to_string(adv.right_click));
  if (gProcAdvancesClock) gProbeClock->Advance(5);
  if (gSwitchModeTo >= 0) adv.GameMode = gSwitchModeTo;
}

void ProbeFlip(CADV& adv) {
  gProbeLog->push_back("flip " + std::to_string(adv.GameMode));
  if (gProcAdvancesClock && adv.frame_stamp != gProbeClock->NowMs()) gProbeLog->push_back("stale stamp");
}

void ProbeDialog(CADV& adv) {
  gProbeLog->push_back("dialog " + std::to_string(adv.quit_confirmed));
  if (gDialogQuits) adv.quit_confirmed = 1;
}

AdvScreenTable MakeProbeTable() {
  AdvScreenTable table{};
  for (AdvScreenSteps& steps : table.modes) steps = {ProbeProc, ProbeFlip};
  table.dialog = ProbeDialog;
  return table;
}

const AdvScreenTable kProbeTable = MakeProbeTable();

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = std::make_shared<FrameLog>();
    gProbeLog = log_.get();
    gSwitchModeTo = -1;
    gDialogQuits = false;
    gProcAdvancesClock = false;
    std::string error;
    std::unique_ptr<CGfxDevice> inner = CreateOffscreenGfxDevice(&error);
    ASSERT_NE(inner, nullptr) << error;
    auto device = std::make_unique<CFrameLogDevice>(std::move(inner), log_);
    device_ = device.get();
    ASSERT_TRUE(host_.Start(true, true, std::move(device)));
    gProbeClock = &host_.clock();
    host_.adv().screen_table = &kProbeTable;
    log_->clear();
  }
  void TearDown() override { gProbeLog = nullptr; }

  // The log of one frame.
  FrameLog RunFrame() {
    log_->clear();
    EXPECT_EQ(host_.Frame(), 0);
    return *log_;
  }

  std::shared_ptr<FrameLog> log_;
  CFrameLogDevice* device_ = nullptr;
  AdvTestHost host_;
};

const FrameLog kNormalFrame = {"level", "clear", "begin", "proc 1 click 00", "flip 1", "end", "present"};

TEST_F(FrameLoopTest, Sequences) {
  struct Case {
    const char* name;
    std::function<void(AdvTestHost&, CFrameLogDevice&)> before;
    FrameLog want;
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
       [](AdvTestHost& h, CFrameLogDevice&) { h.adv().ready = 0; },
       {"level", "clear", "begin", "end", "present"}},
      {"the procedure's new mode draws in the same frame",
       [](AdvTestHost&, CFrameLogDevice&) { gSwitchModeTo = 3; },
       {"level", "clear", "begin", "proc 1 click 00", "flip 3", "end", "present"}},
      {"an open dialog runs after the screen, its flag cleared first",
       [](AdvTestHost& h, CFrameLogDevice&) {
         h.adv().dialog_open = 1;
         h.adv().quit_confirmed = 1;
       },
       {"level", "clear", "begin", "proc 1 click 00", "flip 1", "dialog 0", "end", "present"}},
      {"a left click reaches the screen",
       [](AdvTestHost& h, CFrameLogDevice&) { h.input().SetButton(0, true); },
       {"level", "clear", "begin", "proc 1 click 10", "flip 1", "end", "present"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gSwitchModeTo = -1;
    host_.input().ReleaseAll();
    host_.Frame();  // the buttons' release is seen
    host_.adv().GameMode = kModeOpening;
    host_.adv().dialog_open = 0;
    c.before(host_, *device_);
    EXPECT_EQ(RunFrame(), c.want);
    if (c.stays_lost) {
      EXPECT_EQ(RunFrame(), (FrameLog{"level"}));
      device_->InjectCooperativeLevel(GfxCoopLevel::kNeedsReset);
      EXPECT_EQ(RunFrame(), (FrameLog{"level", "reset"}));
    }
    // Whatever happened, the next frame is a normal one.
    gSwitchModeTo = -1;
    host_.adv().GameMode = kModeOpening;
    host_.adv().dialog_open = 0;
    host_.adv().ready = 1;
    host_.input().ReleaseAll();
    EXPECT_EQ(RunFrame(), kNormalFrame) << "after: " << c.name;
  }
}

TEST_F(FrameLoopTest, AFailedResetSuspendsGameWorkUntilARetrySucceeds) {
  device_->InjectResetFailures(2);
  device_->InjectCooperativeLevel(GfxCoopLevel::kNeedsReset);
  EXPECT_EQ(RunFrame(), (FrameLog{"level", "reset failed"}));
  EXPECT_EQ(host_.adv().ready, 0);
  EXPECT_EQ(RunFrame(), (FrameLog{"level", "reset failed"}));
  EXPECT_EQ(RunFrame(), (FrameLog{"level", "reset"}));
  EXPECT_EQ(host_.adv().ready, 1);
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
  EXPECT_EQ(host_.adv().frame_ms, 316u);
  RunFrame();
  EXPECT_EQ(host_.adv().frame_ms, 16u);

  device_->InjectCooperativeLevel(GfxCoopLevel::kLost);
  RunFrame();
  RunFrame();
  EXPECT_EQ(host_.adv().frame_ms, 16u) << "a lost frame reaches no game object";
  device_->InjectCooperativeLevel(GfxCoopLevel::kNeedsReset);
  RunFrame();
  host_.clock().Advance(4);
  RunFrame();
  EXPECT_EQ(host_.adv().frame_ms, 20u) << "skipped frames still move the last frame time";

  // The stamp is taken between the procedure and the drawing step.
  gProcAdvancesClock = true;
  FrameLog log = RunFrame();
  EXPECT_EQ(std::count(log.begin(), log.end(), "stale stamp"), 0);
  EXPECT_EQ(host_.adv().frame_stamp, host_.clock().NowMs());
}

TEST_F(FrameLoopTest, InputIsPolledInLostFrames) {
  device_->InjectCooperativeLevel(GfxCoopLevel::kLost);
  host_.input().SetKey(kDikSpace, true);
  RunFrame();
  EXPECT_TRUE(gInput.IsKeyDown(kDikSpace));
}

TEST_F(FrameLoopTest, ANotReadyFrameSleepsAMillisecondAndLeavesTheClicks) {
  host_.adv().ready = 0;
  host_.input().SetButton(0, true);
  const uint64_t slept = host_.clock().SleptMs();
  EXPECT_EQ(host_.adv().MainProc(16), -1);
  EXPECT_EQ(host_.clock().SleptMs(), slept + 1);
  EXPECT_EQ(host_.adv().left_click, 0);
}

TEST_F(FrameLoopTest, QuitPresentsTheFrameThenReleasesTheDeviceAndPostsQuit) {
  host_.adv().dialog_open = 1;
  gDialogQuits = true;
  EXPECT_EQ(RunFrame(), (FrameLog{"level", "clear", "begin", "proc 1 click 00", "flip 1", "dialog 0", "end",
                                  "present", "shutdown"}));
  EXPECT_FALSE(host_.dx().created);
  EXPECT_EQ(gDrawDevice, nullptr);
  EXPECT_EQ(host_.dx().Frame(), -1) << "frames after clean-up do nothing";
  EXPECT_TRUE(host_.dx().Cleanup()) << "a second clean-up does nothing";
  int code = -5;
  EXPECT_TRUE(host_.PumpMessages(&code));
  EXPECT_EQ(code, 0);
  // Texture holders released after the device do nothing.
  host_.adv().systex[0].Release();
  EXPECT_FALSE(host_.adv().systex[0].IsCreated());
}

TEST_F(FrameLoopTest, AltEnterSwitchesTheModeOncePerPress) {
  CADV& adv = host_.adv();
  const uint8_t byte0 = adv.settings.window_mode;
  host_.input().SetKey(kDikLMenu, true);
  RunFrame();
  host_.input().SetKey(kDikReturn, true);
  EXPECT_EQ(RunFrame(), (FrameLog{"level", "clear", "begin", "proc 1 click 00", "flip 1", "end", "present",
                                  "reset"}));
  EXPECT_FALSE(host_.dx().windowed);
  EXPECT_TRUE(host_.window().IsFullscreen());
  EXPECT_NE(adv.settings.window_mode, byte0);
  EXPECT_EQ(adv.ready, 1);
  EXPECT_FALSE(gInput.IsKeyPressed(kDikReturn)) << "the switch ate the Enter press";
  EXPECT_EQ(host_.device()->GetRenderState(GfxState::AlphaBlendEnable), 1u);

  // Held on: no more switches.
  EXPECT_EQ(RunFrame(), kNormalFrame);
  EXPECT_EQ(RunFrame(), kNormalFrame);

  // Enter again: back to the window.
  host_.input().SetKey(kDikReturn, false);
  RunFrame();
  host_.input().SetKey(kDikReturn, true);
  RunFrame();
  EXPECT_TRUE(host_.dx().windowed);
  EXPECT_FALSE(host_.window().IsFullscreen());
  EXPECT_EQ(adv.settings.window_mode, byte0);
}

TEST_F(FrameLoopTest, ClicksAreTakenOnlyWhileTheWindowIsActive) {
  host_.adv().window_active = 0;
  host_.input().SetButton(0, true);
  EXPECT_EQ(RunFrame()[3], "proc 1 click 00");
  EXPECT_TRUE(gInput.IsMouseButtonPressed(0)) << "the press was left for later";

  host_.input().SetButton(0, false);
  host_.input().SetButton(1, true);
  RunFrame();
  host_.adv().window_active = 1;
  EXPECT_EQ(RunFrame()[3], "proc 1 click 01") << "the press is still there once active";
  EXPECT_EQ(RunFrame()[3], "proc 1 click 00") << "and reported once";
  EXPECT_EQ(host_.adv().right_click, 0) << "the clicks last one frame";
}

TEST_F(FrameLoopTest, ThePointerLeavingTheScreenHidesTheGameCursor) {
  CADV& adv = host_.adv();
  const struct {
    int x, y;
    uint8_t loaded_byte;
    uint8_t want_inside;
    bool want_visible;
  } steps[] = {
      {10, 10, 1, 1, true},    {799, 599, 1, 1, true}, {800, 300, 1, 0, false}, {-1, 300, 1, 0, false},
      {400, 600, 1, 0, false}, {400, 300, 1, 1, true}, {-50, -50, 0, 1, true},  {400, 300, 0, 1, true},
  };
  for (const auto& s : steps) {
    adv.loaded_window_mode = s.loaded_byte;
    host_.input().SetPointer(s.x, s.y);
    RunFrame();
    EXPECT_EQ(adv.pointer_x, s.x);
    EXPECT_EQ(adv.pointer_y, s.y);
    EXPECT_EQ(adv.pointer_inside, s.want_inside) << s.x << "," << s.y;
    EXPECT_EQ(host_.window().CursorVisible(), s.want_visible) << s.x << "," << s.y;
  }
}

TEST(GameScreensTest, ModesWithoutAScreenDrawBlack) {
  AdvTestHost host;
  ASSERT_TRUE(host.Start());
  for (int mode : {0, 1, 2, 7, 10, 13, -1, 99}) {
    host.adv().GameMode = mode;
    // A story that has not begun (no script, nothing to wait for) shows
    // nothing either.
    host.adv().ScriptState = 0;
    EXPECT_EQ(host.Frame(), 0);
    const std::vector<uint32_t> pixels = host.Shot();
    ASSERT_EQ(pixels.size(), 800u * 600u);
    size_t lit = 0;
    for (uint32_t p : pixels) lit += (p & 0xFFFFFFu) != 0;
    EXPECT_EQ(lit, 0u) << "mode " << mode;
  }
}

TEST(GameScreensTest, AFullScreenStartSwitchesBackToAWindow) {
  AdvTestHost host;
  ASSERT_TRUE(host.Start(true, false));
  EXPECT_FALSE(host.dx().windowed);
  EXPECT_TRUE(host.window().IsFullscreen());
  host.input().SetKey(kDikRMenu, true);
  host.input().SetKey(kDikReturn, true);
  host.Frame();
  EXPECT_TRUE(host.dx().windowed);
  EXPECT_FALSE(host.window().IsFullscreen());
}

// system.pkd with the three system pictures: systex1 green where the
// first small rollback button is cut from and blue elsewhere, systex2
// missing, systex3 of the wrong size.
class InitTest : public ::testing::Test {
 protected:
  static std::vector<uint8_t> Picture(int size, bool mark_button) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const bool button = mark_button && x >= 64 && x < 128 && y < 16;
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
    ASSERT_TRUE(OpenPack(dir_ / "system.pkd",
                         {{"SYSTEM\\systex1.png", std::string(systex1.begin(), systex1.end())},
                          {"SYSTEM\\systex3.png", std::string(systex3.begin(), systex3.end())}},
                         &gSystemPack));
    gLog.Clear();
  }

  TempDir dir_;
};

void DrawFirstRollbackButton(CADV& adv) { adv.rollback_buttons_small[0].Draw(adv.device, 100, 100, 64, 16); }

TEST_F(InitTest, SetsUpTheGameObject) {
  AdvTestHost host;
  ASSERT_TRUE(host.Start());
  CADV& adv = host.adv();
  EXPECT_EQ(adv.GameMode, kModeOpening);
  EXPECT_EQ(adv.ready, 1);
  EXPECT_FLOAT_EQ(gSpriteZ, 0.9f);
  EXPECT_EQ(adv.window_hidden_by_script, 1);
  EXPECT_EQ(adv.fade_quad.GetColor(0), 0x000000u);
  EXPECT_EQ(adv.white_quad.GetColor(3), 0xFFFFFFu);
  EXPECT_EQ(adv.fade_quad.GetTexture(), nullptr);
  for (const CDynamicTexture& t : adv.systex) EXPECT_TRUE(t.IsCreated());
  // Only the title textures that its tiles fill are made.
  for (int i = 0; i < CADV::kTitleTextureCount; ++i)
    EXPECT_EQ(adv.title_textures[i].IsCreated(), i < 4) << "title texture " << i;
  EXPECT_EQ(adv.panel_pieces[3].GetTexture(), &adv.systex[0]);
  EXPECT_EQ(adv.wide_buttons_second[1].GetTexture(), &adv.systex[2]);
  EXPECT_EQ(host.window().CursorVisible(), true);

  // The pictures that could not be used are named in the log.
  std::string log;
  for (const std::string& line : gLog.Lines()) log += line;
  EXPECT_EQ(log.find("systex1"), std::string::npos) << log;
  EXPECT_NE(log.find("SYSTEM\\systex2.png: the picture cannot be loaded"), std::string::npos) << log;
  EXPECT_NE(log.find("SYSTEM\\systex3.png: the picture is 128x128, not 256x256"), std::string::npos) << log;

  // Init runs once.
  adv.GameMode = 7;
  host.dx().Initialize();
  EXPECT_EQ(adv.GameMode, 7);
}

TEST_F(InitTest, ButtonsShowTheirTexelsOfTheSystemPicture) {
  AdvTestHost host;
  ASSERT_TRUE(host.Start());
  AdvScreenTable table{};
  table.modes[kModeOpening].flip = DrawFirstRollbackButton;
  host.adv().screen_table = &table;
  host.Frame();
  const std::vector<uint32_t> pixels = host.Shot();
  ASSERT_EQ(pixels.size(), 800u * 600u);
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 800 + x] & 0xFFFFFFu; };
  EXPECT_EQ(at(100, 100), 0x00FF00u);
  EXPECT_EQ(at(163, 115), 0x00FF00u);
  EXPECT_EQ(at(131, 107), 0x00FF00u);
  EXPECT_EQ(at(99, 100), 0u);
  EXPECT_EQ(at(164, 100), 0u);
  EXPECT_EQ(at(100, 116), 0u);
}

}  // namespace
