// The SDL window as the X server sees it, the way an X server without a
// window manager (a virtual one in tests) leaves it: a full-screen request
// is not granted, while SDL reports the size it asked for. Skips without
// an X display.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "platform/gfx_device.h"
#include "platform/platform_clock.h"
#include "platform/platform_input.h"
#include "platform/platform_window.h"
#include "wait_until.h"

namespace {

class X11WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    std::string error;
    window_ = CSdlWindow::Create("x11 window", &error);
    if (!window_) GTEST_SKIP() << "no window: " << error;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(Native(), &info) || info.subsystem != SDL_SYSWM_X11) GTEST_SKIP() << "not X11";
    display_ = info.info.x11.display;
    xwindow_ = info.info.x11.window;
    device_ = CreateWindowGfxDevice(window_.get(), clock_, &error);
    ASSERT_NE(device_, nullptr) << error;
    window_->Show();
    Pump();
  }
  void TearDown() override {
    if (device_) device_->Shutdown();
  }

  SDL_Window* Native() const { return static_cast<SDL_Window*>(window_->NativeHandle()); }
  void Pump() {
    WindowMessage message;
    for (int i = 0; i < 1000 && window_->PeekMessage(&message); ++i) {
    }
  }
  // The window's size as the X server has it.
  void XSize(int* w, int* h) const {
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display_, xwindow_, &attributes));
    *w = attributes.width;
    *h = attributes.height;
  }
  bool GeometryIsTheXSize() {
    Pump();
    int w = 0, h = 0;
    XSize(&w, &h);
    const WindowGeometry& g = window_->Geometry();
    return g.window_w == w && g.window_h == h && g.drawable_w == w && g.drawable_h == h;
  }
  void WarpTo(int wx, int wy) {
    XWarpPointer(display_, 0, xwindow_, 0, 0, 0, 0, wx, wy);
    XSync(display_, False);
  }
  // The colour the window shows at (wx, wy), as 0xRRGGBB.
  uint32_t ShownAt(int wx, int wy) {
    XImage* image = XGetImage(display_, xwindow_, wx, wy, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xDEADBEEF;
    const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
    XDestroyImage(image);
    return pixel;
  }

  CRealClock clock_;  // the window device paces on it
  std::unique_ptr<CSdlWindow> window_;
  std::unique_ptr<CGfxDevice> device_;
  Display* display_ = nullptr;
  Window xwindow_ = 0;
};

TEST_F(X11WindowTest, FullScreenShowsTheWholePictureWhereverTheWindowReallyIs) {
  ASSERT_TRUE(GeometryIsTheXSize());
  ASSERT_TRUE(window_->SetFullscreen(true));
  // A window manager may take a while to grant it; without one the X
  // window keeps its 800x600 whatever SDL reports.
  ASSERT_TRUE(WaitUntil([this] { return GeometryIsTheXSize(); }));
  int sdl_w = 0, sdl_h = 0, xw = 0, xh = 0;
  SDL_GetWindowSize(Native(), &sdl_w, &sdl_h);
  XSize(&xw, &xh);
  if (sdl_w != xw || sdl_h != xh) RecordProperty("full_screen_refused", "1");

  // The picture fills its place in the real window: no part of it is cut
  // off and no bar shows where the picture belongs. (GL may take a frame
  // to resize its buffers after the window changed size.)
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(device_->Clear(true, 0xFF3366CCu, true, 1.0f));
    ASSERT_TRUE(device_->Present());
  }
  XSync(display_, False);
  const ScreenPlacement place = PlaceScreen(xw, xh);
  const int corners[][2] = {{place.x, place.y},
                            {place.x + place.width - 1, place.y},
                            {place.x, place.y + place.height - 1},
                            {place.x + place.width - 1, place.y + place.height - 1}};
  for (const auto& c : corners) EXPECT_EQ(ShownAt(c[0], c[1]), 0x3366CCu) << "at " << c[0] << "," << c[1];

  // The pointer maps through the same real size.
  const int points[][2] = {{xw / 2, xh / 2}, {place.x + 3, place.y + place.height - 4}, {xw - 1, 0}};
  for (const auto& p : points) {
    WarpTo(p[0], p[1]);
    int want_x = 0, want_y = 0, x = 0, y = 0;
    WindowPointToScreen(WindowGeometry{xw, xh, xw, xh}, p[0], p[1], &want_x, &want_y);
    window_->GetPointer(&x, &y);
    EXPECT_EQ(x, want_x) << "window point " << p[0] << "," << p[1];
    EXPECT_EQ(y, want_y) << "window point " << p[0] << "," << p[1];
  }

  ASSERT_TRUE(window_->SetFullscreen(false));
  ASSERT_TRUE(WaitUntil([this] { return GeometryIsTheXSize(); }));
  XSize(&xw, &xh);
  EXPECT_EQ(xw, 800);
  EXPECT_EQ(xh, 600);
}

TEST_F(X11WindowTest, ScriptedPointerIsReadAndPlacesTheSystemPointer) {
  CVirtualInputSource script;
  window_->FollowPointerOf(&script);
  const int points[][2] = {{123, 456}, {0, 0}, {799, 599}, {400, 300}};
  for (const auto& p : points) {
    script.SetPointer(p[0], p[1]);
    int x = -1, y = -1;
    window_->GetPointer(&x, &y);
    EXPECT_EQ(x, p[0]);
    EXPECT_EQ(y, p[1]);
    // The system pointer stands over the same point of the picture.
    XSync(display_, False);
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    ASSERT_TRUE(XQueryPointer(display_, xwindow_, &root, &child, &rx, &ry, &wx, &wy, &mask));
    int sx = 0, sy = 0;
    WindowPointToScreen(window_->Geometry(), wx, wy, &sx, &sy);
    EXPECT_EQ(sx, p[0]) << "system pointer at " << wx << "," << wy;
    EXPECT_EQ(sy, p[1]) << "system pointer at " << wx << "," << wy;
  }
  // A real move does not change what the game reads while the script
  // leads...
  WarpTo(5, 7);
  int x = 0, y = 0;
  window_->GetPointer(&x, &y);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
  // ... and is read again without it.
  window_->FollowPointerOf(nullptr);
  window_->GetPointer(&x, &y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 7);
}

}  // namespace
