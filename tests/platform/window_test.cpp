// The SDL window and its device. Everything that needs a display skips
// without one.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

#include "platform/gfx_device.h"
#include "platform/platform_clock.h"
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
    WindowPointToScreen(WindowGeometry{c.ww, c.wh, c.ww, c.wh}, c.wx, c.wy, &x, &y);
    EXPECT_EQ(x, c.x) << c.ww << "x" << c.wh << " at " << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.y) << c.ww << "x" << c.wh << " at " << c.wx << "," << c.wy;
  }
}

TEST(WindowPointTest, DrawableOfAnotherSizeThanTheWindow) {
  // A HiDPI display: pointer units are half the drawable's pixels. And a
  // full-screen request nobody granted: the drawable is still 800x600
  // whatever size was asked for, so the picture and the pointer are 1:1.
  struct Case {
    WindowGeometry geometry;
    int wx, wy;
    int x, y;
  };
  const Case cases[] = {
      {{800, 600, 1600, 1200}, 0, 0, 0, 0},
      {{800, 600, 1600, 1200}, 400, 300, 400, 300},
      {{800, 600, 1600, 1200}, 799, 599, 799, 599},
      {{960, 540, 1920, 1080}, 120, 0, 0, 0},       // 1.8x of 2x pixels, bars left and right
      {{960, 540, 1920, 1080}, 119, 270, -1, 300},
      {{960, 540, 1920, 1080}, 839, 539, 799, 599},
      {{800, 600, 800, 600}, 400, 300, 400, 300},   // asked 1280x1024, got nothing
      {{800, 600, 800, 600}, 799, 0, 799, 0},
  };
  for (const Case& c : cases) {
    const WindowGeometry& g = c.geometry;
    int x = 0, y = 0;
    WindowPointToScreen(g, c.wx, c.wy, &x, &y);
    EXPECT_EQ(x, c.x) << g.window_w << "x" << g.window_h << " over " << g.drawable_w << "x" << g.drawable_h
                      << " at " << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.y) << g.window_w << "x" << g.window_h << " over " << g.drawable_w << "x" << g.drawable_h
                      << " at " << c.wx << "," << c.wy;
  }
}

TEST(WindowPointTest, PlacingThePointerMapsBackToTheSamePoint) {
  // Where the pointer is placed for a screen point, the mapping reads that
  // point again, wherever the picture covers at least a pixel per point.
  const WindowGeometry geometries[] = {
      {800, 600, 800, 600}, {1280, 1024, 1280, 1024}, {1920, 1080, 1920, 1080},
      {800, 600, 1600, 1200}, {960, 540, 1920, 1080}, {2560, 1440, 2560, 1440},
  };
  const int points[][2] = {{0, 0}, {799, 599}, {400, 300}, {1, 598}, {123, 457}, {-5, 610}};
  for (const WindowGeometry& g : geometries) {
    const ScreenPlacement place = PlaceScreen(g.drawable_w, g.drawable_h);
    // Centred, the odd pixel of a bar on the right or at the bottom.
    EXPECT_GE(place.x, 0);
    EXPECT_GE(place.y, 0);
    EXPECT_LE(g.drawable_w - place.width - 2 * place.x, 1);
    EXPECT_LE(g.drawable_h - place.height - 2 * place.y, 1);
    for (const auto& p : points) {
      int wx = 0, wy = 0, x = 0, y = 0;
      ScreenPointToWindow(g, p[0], p[1], &wx, &wy);
      WindowPointToScreen(g, wx, wy, &x, &y);
      EXPECT_EQ(x, p[0]) << g.window_w << "x" << g.window_h << " over " << g.drawable_w << "x" << g.drawable_h;
      EXPECT_EQ(y, p[1]) << g.window_w << "x" << g.window_h << " over " << g.drawable_w << "x" << g.drawable_h;
    }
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
  CRealClock clock_;  // the window device paces on it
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
  auto device = CreateWindowGfxDevice(window_.get(), clock_, &error);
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
