// The frame loop with a client of its own in place of the game: what the
// loop asks of the game, in which order, around the device's own steps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/frame_client.h"
#include "app/frame_log_device.h"
#include "app/frame_loop.h"
#include "base/input_devices.h"
#include "platform/platform_clock.h"
#include "platform/platform_input.h"
#include "platform/platform_window.h"

namespace {

// Writes each call into the device's log.
class CRecordingClient : public IFrameClient {
 public:
  // Shares ownership of the log with the device wrapper, so calls to the client and calls to the
  // device stand in one list and their order can be compared.
  explicit CRecordingClient(std::shared_ptr<FrameLog> log) : log_(std::move(log)) {}
  void Init(CGfxDevice* device) override { log_->push_back(device != nullptr ? "init" : "init without device"); }
  int Frame(uint32_t, uint32_t) override {
    log_->push_back("frame");
    return frame_result;
  }
  void CreateDeviceObjects(CGfxDevice* device) override {
    log_->push_back(device != nullptr ? "objects made" : "objects made without device");
  }
  void ReleaseDeviceObjects() override { log_->push_back("objects released"); }
  void SetReady(bool ready) override { log_->push_back(ready ? "ready" : "not ready"); }
  void ReleaseBeforeShutdown() override { log_->push_back("released for shutdown"); }
  void SwitchWindowAtFrameEnd() override { log_->push_back("switch asked"); }

  // The answer Frame gives to the loop: 0 carries on, 1 asks for a window switch once the frame is
  // presented.
  int frame_result = 0;

 private:
  std::shared_ptr<FrameLog> log_;
};

class FrameClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    devices_.Initialize(&input_);
    std::string error;
    std::unique_ptr<CGfxDevice> inner = CreateOffscreenGfxDevice(&error);
    ASSERT_NE(inner, nullptr) << error;
    auto device = std::make_unique<CFrameLogDevice>(std::move(inner), log_);
    // Kept for injecting device states, because the next call moves the ownership into the loop.
    device_ = device.get();
    ASSERT_TRUE(loop_.AdoptDevice(std::move(device), &window_, true));
  }
  void TearDown() override {
    loop_.Cleanup();
    devices_.Shutdown();
  }
  // Hands over the entries since the last call and empties the log, so each expectation covers one
  // step only.
  FrameLog Take() {
    FrameLog taken = *log_;
    log_->clear();
    return taken;
  }

  // Declared before client_, which is built from it. In the same way loop_ comes after the client,
  // devices and clock it refers to, and so is destroyed before them.
  std::shared_ptr<FrameLog> log_ = std::make_shared<FrameLog>();
  CFixedStepClock clock_{16};
  CVirtualInputSource input_;
  CInputDevices devices_;
  CHeadlessWindow window_{&input_};
  CRecordingClient client_{log_};
  CFrameLoop loop_{client_, devices_, clock_};
  CFrameLogDevice* device_ = nullptr;
};

TEST_F(FrameClientTest, TheLoopAsksItsClientAroundTheDevicesSteps) {
  EXPECT_EQ(Take(), (FrameLog{"objects made"})) << "taking the device";

  loop_.Initialize();
  loop_.Initialize();
  EXPECT_EQ(Take(), (FrameLog{"init"})) << "the set-up runs once";

  EXPECT_EQ(loop_.Frame(), 0);
  EXPECT_EQ(Take(), (FrameLog{"level", "clear", "begin", "frame", "end", "present"}));

  // This client only logs the request, so no switch follows here; the loop switches when Frame
  // returns 1, as tested below.
  loop_.RequestWindowSwitch();
  EXPECT_EQ(Take(), (FrameLog{"switch asked"})) << "the game's request goes back to the game";

  // Such a frame draws nothing. The client is set not ready and its objects are released before
  // the reset, then they are made again before it is set ready.
  device_->InjectCooperativeLevel(GfxCoopLevel::kNeedsReset);
  loop_.Frame();
  EXPECT_EQ(Take(), (FrameLog{"level", "not ready", "objects released", "reset", "objects made", "ready"}));

  client_.frame_result = 1;
  loop_.Frame();
  // Back to 0, or the next frame would switch the window once more.
  client_.frame_result = 0;
  EXPECT_EQ(Take(), (FrameLog{"level", "clear", "begin", "frame", "end", "present", "not ready", "objects released",
                              "reset", "objects made", "ready"}))
      << "the switch after presenting";
  EXPECT_FALSE(loop_.Windowed());

  loop_.RequestQuit();
  loop_.Frame();
  EXPECT_EQ(Take(), (FrameLog{"level", "clear", "begin", "frame", "end", "present", "released for shutdown",
                              "shutdown"}))
      << "the game lets go of the device before it shuts down";
  // After the shutdown a frame does no work and answers -1, and one more clean-up still reports
  // success.
  EXPECT_EQ(loop_.Frame(), -1);
  EXPECT_TRUE(loop_.Cleanup());
  EXPECT_EQ(Take(), FrameLog{}) << "nothing after the clean-up";
}

}  // namespace
