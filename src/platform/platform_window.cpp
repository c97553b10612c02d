/*
 * Provides the game's window in a headless and an SDL form, both feeding one message queue that
 * the game drains through PeekMessage. System events are pumped when that queue runs dry: close
 * and focus events become messages, while size changes and wheel turns update the window's own
 * state. The fixed-size game screen is scaled into whatever drawable area the window has, and
 * pointer positions are converted through that same placement in both directions. The cached
 * geometry therefore has to follow every resize, or the pointer would no longer match the picture.
 */
#include "platform/platform_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gfx_device.h"
#include "platform/platform_input.h"
#include "platform/single_instance.h"
#include "platform/text_convert.h"

// A variable that is set but empty counts as no display.
bool HaveDisplay() {
  const char* x11 = getenv("DISPLAY");
  const char* wayland = getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// --- the common message queue -------------------------------------------------

bool IPlatformWindow::PeekMessage(WindowMessage* message) {
  // The system is asked only when nothing is waiting, so messages already queued are handed out
  // before new events are read. A raise request comes last of all and is polled only if the pump
  // brought nothing.
  if (queue_.empty()) PumpSystemEvents();
  if (queue_.empty() && raise_source_ && raise_source_->PollRaiseRequest()) {
    WindowMessage raise;
    raise.type = WindowMessageType::kRaiseRequest;
    Push(raise);
  }
  if (queue_.empty()) return false;
  *message = queue_.front();
  queue_.pop_front();
  return true;
}

// The flag lets repeated calls queue just one kDestroy message. The object itself lives on, so the
// game can still fetch that message.
void IPlatformWindow::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  WindowMessage destroy;
  destroy.type = WindowMessageType::kDestroy;
  Push(destroy);
}

void IPlatformWindow::PostQuit(int exit_code) {
  WindowMessage quit;
  quit.type = WindowMessageType::kQuit;
  quit.exit_code = exit_code;
  Push(quit);
}

// --- headless ------------------------------------------------------------------

void CHeadlessWindow::Show() {
  // Only the first call activates: with no system to report focus, the window queues by itself the
  // message an SDL window gets from a focus event.
  if (shown_) return;
  shown_ = true;
  WindowMessage activate;
  activate.type = WindowMessageType::kActivate;
  activate.active = true;
  Push(activate);
}

void CHeadlessWindow::GetPointer(int* x, int* y) const {
  *x = input_ ? input_->PointerX() : 0;
  *y = input_ ? input_->PointerY() : 0;
}

// --- SDL -------------------------------------------------------------------------

namespace {

SDL_Window* Win(void* handle) { return static_cast<SDL_Window*>(handle); }

}  // namespace

// Fits the screen into the drawable with its proportions kept and centres it, leaving bars on two
// sides where the shapes differ. For an 800x600 screen in 1920x1080 the scale is min(2.4, 1.8) =
// 1.8, which gives 1440x1080 at x 240, y 0. An empty drawable returns the default placement.
ScreenPlacement PlaceScreen(int drawable_w, int drawable_h) {
  ScreenPlacement place;
  if (drawable_w <= 0 || drawable_h <= 0) return place;
  const double scale = std::min(static_cast<double>(drawable_w) / kScreenWidth,
                                static_cast<double>(drawable_h) / kScreenHeight);
  // At least one pixel, even in a sliver of a window, because the pointer conversion divides by
  // these sizes.
  place.width = std::max(1, static_cast<int>(std::lround(kScreenWidth * scale)));
  place.height = std::max(1, static_cast<int>(std::lround(kScreenHeight * scale)));
  place.x = (drawable_w - place.width) / 2;
  place.y = (drawable_h - place.height) / 2;
  return place;
}

namespace {

// Both pairs must be positive: one conversion divides by the window size, the other by the
// drawable size.
bool HasArea(const WindowGeometry& g) {
  return g.window_w > 0 && g.window_h > 0 && g.drawable_w > 0 && g.drawable_h > 0;
}

}  // namespace

// Goes from window units to drawable pixels, then through the placement to screen pixels. Points
// over the bars give coordinates outside the screen. In the 1920x1080 case window x 240 becomes
// (240.5 - 240) * 800 / 1440 = 0.28, so 0, and x 239 becomes -1; truncating instead of flooring
// would turn that into 0 as well.
void WindowPointToScreen(const WindowGeometry& geometry, int wx, int wy, int* x, int* y) {
  if (!HasArea(geometry)) {
    *x = wx;
    *y = wy;
    return;
  }
  const ScreenPlacement place = PlaceScreen(geometry.drawable_w, geometry.drawable_h);
  // The middle of the window unit the pointer is on, in drawable pixels.
  const double px = (wx + 0.5) * geometry.drawable_w / geometry.window_w;
  const double py = (wy + 0.5) * geometry.drawable_h / geometry.window_h;
  *x = static_cast<int>(std::floor((px - place.x) * kScreenWidth / place.width));
  *y = static_cast<int>(std::floor((py - place.y) * kScreenHeight / place.height));
}

// The inverse of WindowPointToScreen, aiming at the middle of the screen pixel. In the 1920x1080
// case screen x 0 lands at 240 + 0.9 and so on window x 240, which converts back to 0.
void ScreenPointToWindow(const WindowGeometry& geometry, int x, int y, int* wx, int* wy) {
  if (!HasArea(geometry)) {
    *wx = x;
    *wy = y;
    return;
  }
  const ScreenPlacement place = PlaceScreen(geometry.drawable_w, geometry.drawable_h);
  const double px = place.x + (x + 0.5) * place.width / kScreenWidth;
  const double py = place.y + (y + 0.5) * place.height / kScreenHeight;
  *wx = static_cast<int>(std::floor(px * geometry.window_w / geometry.drawable_w));
  *wy = static_cast<int>(std::floor(py * geometry.window_h / geometry.drawable_h));
}

std::unique_ptr<CSdlWindow> CSdlWindow::Create(const std::string& title_sjis, std::string* error) {
  std::string ignored;
  // Gives the failure paths a string to write to, so that they need no null checks.
  if (!error) error = &ignored;
  if (!HaveDisplay()) {
    *error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  // Closing the window is a message of its own; SDL_QUIT then only comes
  // from signals.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // The attributes apply to windows created after them, so they must be set before
  // SDL_CreateWindow. The reset drops whatever an earlier window asked for.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  std::string title = SjisToUtf8(title_sjis);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        kScreenWidth, kScreenHeight,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    *error = std::string("SDL window: ") + SDL_GetError();
    // Undoes the SDL_InitSubSystem above. Once the window is stored in result, the destructor
    // takes over this duty.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<CSdlWindow> result(new CSdlWindow());
  result->window_ = window;
  result->window_id_ = SDL_GetWindowID(window);
  X11WindowOf(window, &result->x11_);
  // Keys are read as held states; no text input (and no input method).
  SDL_StopTextInput();
  result->Centre();
  result->RefreshGeometry();
  return result;
}

// The video subsystem is released only if there is a window, which pairs it with the one Create
// started.
CSdlWindow::~CSdlWindow() {
  if (cursor_) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor_));
  if (window_) {
    SDL_DestroyWindow(Win(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void CSdlWindow::Centre() {
  int display = SDL_GetWindowDisplayIndex(Win(window_));
  if (display < 0) display = 0;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    SDL_SetWindowPosition(Win(window_), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(Win(window_), &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  int outer_w = kScreenWidth + left + right;
  int outer_h = kScreenHeight + top + bottom;
  // SDL positions the area inside the borders, so the outer size is centred and the left and top
  // borders are added back. With 1920x1040 usable, a 30-pixel caption and 1-pixel borders
  // elsewhere, the outer size is 802x631 and the position 560, 234.
  int x = usable.x + (usable.w - outer_w) / 2 + left;
  int y = usable.y + (usable.h - outer_h) / 2 + top;
  // Keep the caption reachable on a display smaller than the window.
  x = std::max(x, usable.x + left);
  y = std::max(y, usable.y + top);
  SDL_SetWindowPosition(Win(window_), x, y);
}

// Takes the window off the screen at once, but the SDL window remains valid until the destructor,
// so calls made before the message is handled still work.
void CSdlWindow::Destroy() {
  if (window_) SDL_HideWindow(Win(window_));
  IPlatformWindow::Destroy();
}

void CSdlWindow::Show() {
  SDL_ShowWindow(Win(window_));
  Centre();  // the borders are known once the window is mapped
  SDL_RaiseWindow(Win(window_));
}

bool CSdlWindow::SetFullscreen(bool fullscreen) {
  if (fullscreen == IsFullscreen()) return true;
  const bool done = SDL_SetWindowFullscreen(Win(window_), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  if (done && !fullscreen) {
    // Returns to the unscaled screen size, whatever size the window had before it went fullscreen.
    SDL_SetWindowSize(Win(window_), kScreenWidth, kScreenHeight);
    Centre();
    SDL_ShowWindow(Win(window_));
  }
  // Whatever was granted; a window manager that grants it later reports
  // the new size as an event.
  RefreshGeometry();
  return done;
}

void CSdlWindow::RefreshGeometry() {
  int w = 0, h = 0;
  // Where this succeeds, window units and pixels are the same. Otherwise SDL is asked for both
  // sizes, which differ on a high-density display.
  if (X11WindowSize(x11_, &w, &h)) {
    // X11 windows count in pixels.
    geometry_ = WindowGeometry{w, h, w, h};
    return;
  }
  SDL_GetWindowSize(Win(window_), &geometry_.window_w, &geometry_.window_h);
  SDL_GL_GetDrawableSize(Win(window_), &geometry_.drawable_w, &geometry_.drawable_h);
}

bool CSdlWindow::IsFullscreen() const {
  // Desktop fullscreen contains this bit as well, so the mode set by SetFullscreen is recognised.
  return (SDL_GetWindowFlags(Win(window_)) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool CSdlWindow::IsMinimized() const {
  return (SDL_GetWindowFlags(Win(window_)) & SDL_WINDOW_MINIMIZED) != 0;
}

bool CSdlWindow::IsHiddenOrMinimized() const {
  return (SDL_GetWindowFlags(Win(window_)) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool CSdlWindow::IsActive() const { return SDL_GetKeyboardFocus() == Win(window_); }

void CSdlWindow::FollowPointerOf(CVirtualInputSource* source) {
  pointer_source_ = source;
  // Forces the next GetPointer to move the real pointer, even if the new source stands where the
  // last one did.
  placed_ = false;
}

namespace {

bool SameGeometry(const WindowGeometry& a, const WindowGeometry& b) {
  return a.window_w == b.window_w && a.window_h == b.window_h && a.drawable_w == b.drawable_w &&
         a.drawable_h == b.drawable_h;
}

}  // namespace

// With a source attached, its position is the answer and the real pointer is moved to match;
// otherwise the real pointer is read and converted to screen coordinates.
void CSdlWindow::GetPointer(int* x, int* y) const {
  int wx = 0, wy = 0;
  if (pointer_source_ != nullptr) {
    *x = pointer_source_->PointerX();
    *y = pointer_source_->PointerY();
    // Moves the pointer only after the source or the geometry has changed. The geometry counts
    // because the same screen point lies elsewhere in a resized window.
    if (!placed_ || *x != placed_x_ || *y != placed_y_ || !SameGeometry(geometry_, placed_in_)) {
      ScreenPointToWindow(geometry_, *x, *y, &wx, &wy);
      SDL_WarpMouseInWindow(Win(window_), wx, wy);
      placed_ = true;
      placed_x_ = *x;
      placed_y_ = *y;
      placed_in_ = geometry_;
    }
    return;
  }
  if (!X11PointerInWindow(x11_, &wx, &wy)) {
    int gx = 0, gy = 0, left = 0, top = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(Win(window_), &left, &top);
    wx = gx - left;
    wy = gy - top;
  }
  WindowPointToScreen(geometry_, wx, wy, x, y);
}

void CSdlWindow::Raise() {
  // Showing and raising do not bring back a minimized window, so it is restored first.
  SDL_RestoreWindow(Win(window_));
  SDL_ShowWindow(Win(window_));
  SDL_RaiseWindow(Win(window_));
}

void CSdlWindow::SetTitle(const std::string& title_sjis) {
  SDL_SetWindowTitle(Win(window_), SjisToUtf8(title_sjis).c_str());
}

void CSdlWindow::SetCursorVisible(bool visible) {
  if (visible == cursor_visible_) return;
  cursor_visible_ = visible;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool CSdlWindow::SetCursorImage(const uint32_t* argb, int width, int height, int hot_x, int hot_y) {
  if (!argb || width <= 0 || height <= 0) return false;
  // SDL wants writable pixels and the surface refers to them without copying, so this copy has to
  // outlive the surface.
  std::vector<uint32_t> pixels(argb, argb + static_cast<size_t>(width) * height);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hot_x, hot_y);
  SDL_FreeSurface(surface);
  if (!cursor) return false;
  // The new cursor is in use before the old one is freed, and any failure above leaves the old one
  // in place.
  SDL_SetCursor(cursor);
  if (cursor_) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor_));
  cursor_ = cursor;
  return true;
}

int32_t CSdlWindow::TakeWheel() {
  // Whole units only; the remainder of a fine-grained wheel carries over.
  int32_t units = static_cast<int32_t>(wheel_);
  // The cast drops the fraction towards zero in both directions: 30.5 gives 30 and keeps 0.5,
  // -30.5 gives -30 and keeps -0.5.
  wheel_ -= static_cast<float>(units);
  return units;
}

void CSdlWindow::PumpSystemEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    WindowMessage message;
    switch (event.type) {
      case SDL_QUIT:
        // Reported once, and not at all after the close box was used, so that a signal does not
        // repeat a close request the game already has.
        if (!close_reported_) {
          close_reported_ = true;
          message.type = WindowMessageType::kClose;
          Push(message);
        }
        break;
      case SDL_SYSWMEVENT: {
        int w = 0, h = 0;
        if (X11ConfiguredSize(x11_, event.syswm.msg, &w, &h)) geometry_ = WindowGeometry{w, h, w, h};
        break;
      }
      case SDL_WINDOWEVENT:
        if (event.window.windowID != window_id_) break;
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            RefreshGeometry();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            message.type = WindowMessageType::kActivate;
            message.active = true;
            Push(message);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            message.type = WindowMessageType::kActivate;
            message.active = false;
            Push(message);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            // Every press of the close box is a request; the entry code
            // destroys the window on the first.
            message.type = WindowMessageType::kClose;
            close_reported_ = true;
            Push(message);
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEWHEEL:
        if (event.wheel.windowID == window_id_) {
          float notches = event.wheel.preciseY;
          // With reversed scrolling SDL delivers the opposite sign; turning it back keeps forward
          // positive.
          if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
          // A fine-grained wheel may send fractions: a quarter notch adds 30 units. They gather
          // here until TakeWheel collects them.
          wheel_ += notches * 120.0f;
        }
        break;
      default:
        break;
    }
  }
}
