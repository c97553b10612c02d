// The SDL window and its device. Everything that needs a display skips
// without one.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

#include "platform/gfx_device.h"
#include "platform/platform_input.h"
#include "platform/platform_window.h"
#include "platform/sjis_literal.h"

namespace {

TEST(WindowPointTest, MapsThroughTheLetterbox) {
  struct Case {
    int ww, wh, wx, wy;
    int x, y;
  };
  const Case cases[] = {
      {800, 600, 0, 0, 0, 0},          // the window itself
      {800, 600, 799, 599, 799, 599},
      {800, 600, -30, 650, -30, 650},   // outside the window
      {1920, 1080, 240, 0, 0, 0},       // 1.8x, bars left and right
      {1920, 1080, 1679, 1079, 799, 599},
      {1920, 1080, 239, 540, -1, 300},  // on the left bar
      {1600, 1200, 800, 600, 400, 300}, // 2x, no bars
      {1280, 1024, 0, 32, 0, 0},        // 1.6x, bars top and bottom
  };
  for (const Case& c : cases) {
    int x = 0, y = 0;
    WindowPointToScreen(c.ww, c.wh, c.wx, c.wy, &x, &y);
    EXPECT_EQ(x, c.x) << c.ww << "x" << c.wh << " at " << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.y) << c.ww << "x" << c.wh << " at " << c.wx << "," << c.wy;
  }
}

// The GL vendor library and the driver it loads for a window are unloaded
// again when the window's display connection closes. What they allocated
// for themselves is held in their own globals until then, and a leak
// checker that runs at exit, after the unload, no longer sees those
// globals and reports the blocks as leaked. Marking the loaded drivers
// as never to be unloaded keeps them, and their globals, to the end.
void KeepGlDriversLoaded() {
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (name.find("libGLX_") != std::string::npos || name.find("_dri.so") != std::string::npos)
          static_cast<std::vector<std::string>*>(data)->push_back(name);
        return 0;
      },
      &drivers);
  for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    std::string error;
    window_ = CSdlWindow::Create(SJIS("テスト window"), &error);
    if (!window_) GTEST_SKIP() << "no window: " << error;
  }
  std::unique_ptr<CSdlWindow> window_;
};

TEST_F(SdlWindowTest, HiddenWindowWithTitleAndDevice) {
  SDL_Window* native = static_cast<SDL_Window*>(window_->NativeHandle());
  EXPECT_STREQ(SDL_GetWindowTitle(native), "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88 window");
  EXPECT_TRUE(SDL_GetWindowFlags(native) & SDL_WINDOW_HIDDEN);
  int w = 0, h = 0;
  SDL_GetWindowSize(native, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);

  std::string error;
  auto device = CreateWindowGfxDevice(window_.get(), &error);
  ASSERT_NE(device, nullptr) << error;
  KeepGlDriversLoaded();
  EXPECT_FALSE(device->IsOffscreen());
  window_->Show();
  ASSERT_TRUE(device->Clear(true, 0xFF336699u, true, 1.0f));
  ASSERT_TRUE(device->Present());
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(device->ReadBackBuffer(&pixels));
  EXPECT_EQ(pixels[0], 0xFF336699u);

  EXPECT_TRUE(window_->SetFullscreen(true));
  EXPECT_TRUE(window_->IsFullscreen());
  ASSERT_TRUE(device->Present());
  EXPECT_TRUE(window_->SetFullscreen(false));
  EXPECT_FALSE(window_->IsFullscreen());
  ASSERT_TRUE(device->Present());

  WindowMessage message;
  int drained = 0;
  while (window_->PeekMessage(&message) && drained < 1000) ++drained;
  CSdlInputSource input(window_.get());
  uint8_t keys[256] = {};
  MouseSample mouse;
  if (window_->IsActive()) {
    EXPECT_TRUE(input.PollKeyboard(keys));
    EXPECT_TRUE(input.PollMouse(&mouse));
  } else {
    EXPECT_FALSE(input.PollKeyboard(keys));
  }
  device->Shutdown();
  window_->Destroy();
  bool destroyed = false;
  while (window_->PeekMessage(&message)) destroyed |= message.type == WindowMessageType::kDestroy;
  EXPECT_TRUE(destroyed);
}

}  // namespace
