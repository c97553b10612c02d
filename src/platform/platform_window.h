// The main window and its messages: an SDL2 window with an 800x600 client
// area, or a headless stand-in with the same interface for runs without a
// display.
//
// The entry code runs the message loop: while PeekMessage hands it a
// message it handles that (its window procedure), and when none is waiting
// it runs one frame. Messages:
//   kActivate      the window became active (active true) or inactive
//   kClose         the player asked to close the window (close box, the
//                  window manager, SIGINT/SIGTERM); nothing is closed yet:
//                  the entry code saves what it must and calls Destroy()
//   kDestroy       after Destroy(): the window is gone from the screen; the
//                  entry code releases the device and calls PostQuit()
//   kQuit          after PostQuit(code); the loop ends
//   kRaiseRequest  another copy of the program asked this one to come to
//                  the front (see single_instance.h); the entry code
//                  usually calls Raise()
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/x11_window.h"

class CSingleInstance;
class CVirtualInputSource;

// Where the 800x600 picture lies in a drawable of drawable_w x drawable_h
// pixels: scaled to fit, keeping its shape, centred. Presenting draws it
// there, and the pointer is mapped back through it. All zero for an empty
// drawable.
struct ScreenPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
ScreenPlacement PlaceScreen(int drawable_w, int drawable_h);

// A window's size in the units of its pointer coordinates, and its
// drawable's in pixels (more pixels than units on a HiDPI display).
struct WindowGeometry {
  int window_w = 0;
  int window_h = 0;
  int drawable_w = 0;
  int drawable_h = 0;
};

// Maps a point in window coordinates to the 800x600 screen through the
// picture's place in the drawable. Points outside the picture map outside
// 0..799, 0..599. An empty geometry leaves the point as it is.
void WindowPointToScreen(const WindowGeometry& geometry, int wx, int wy, int* x, int* y);
// The window point over the centre of screen pixel (x, y).
void ScreenPointToWindow(const WindowGeometry& geometry, int x, int y, int* wx, int* wy);

enum class WindowMessageType { kActivate, kClose, kDestroy, kQuit, kRaiseRequest };

struct WindowMessage {
  WindowMessageType type = WindowMessageType::kQuit;
  bool active = false;  // kActivate
  int exit_code = 0;    // kQuit
};

class IPlatformWindow {
 public:
  virtual ~IPlatformWindow() = default;

  // Takes one waiting message, without blocking. False when none waits.
  virtual bool PeekMessage(WindowMessage* message);
  // Queues kDestroy and hides the window. The window object itself (and
  // the GL context of an SDL window) lives on until it is deleted, after
  // the device.
  virtual void Destroy();
  // Queues kQuit.
  void PostQuit(int exit_code);

  // Shows the window (created hidden); for the headless window this reports
  // it active.
  virtual void Show() = 0;
  // Full screen at 800x600 logical pixels, letterboxed, or back to the
  // centred 800x600 window. Callable from the frame loop.
  virtual bool SetFullscreen(bool fullscreen) = 0;
  virtual bool IsFullscreen() const = 0;
  virtual bool IsMinimized() const = 0;
  // True while the window has the keyboard focus.
  virtual bool IsActive() const = 0;
  // The pointer in 800x600 screen coordinates, also when it is outside the
  // window (then outside 0..799, 0..599 in a window).
  virtual void GetPointer(int* x, int* y) const = 0;
  // Restores, shows and brings the window to the front.
  virtual void Raise() = 0;
  virtual void SetTitle(const std::string& title_sjis) = 0;
  // The pointer's picture over the window: the game's cursor (from
  // SetCursorImage, or the standard arrow before one is set) or none.
  virtual void SetCursorVisible(bool visible) = 0;
  // A 32-bit picture, 0xAARRGGBB per pixel, rows top first, and its hot
  // spot. False when it cannot be made.
  virtual bool SetCursorImage(const uint32_t* argb, int width, int height, int hot_x, int hot_y) = 0;

  // PeekMessage polls this guard for raise requests (kRaiseRequest). The
  // guard must outlive the window or be detached with nullptr.
  void AttachRaiseSource(CSingleInstance* guard) { raise_source_ = guard; }

 protected:
  // Turns system events into messages (pushed with Push); called by
  // PeekMessage when the queue is empty.
  virtual void PumpSystemEvents() {}
  void Push(const WindowMessage& message) { queue_.push_back(message); }

 private:
  std::deque<WindowMessage> queue_;
  CSingleInstance* raise_source_ = nullptr;
  bool destroyed_ = false;
};

// The window of a run without a display. Active from Show() on; the
// pointer is the virtual input source's.
class CHeadlessWindow : public IPlatformWindow {
 public:
  explicit CHeadlessWindow(CVirtualInputSource* input) : input_(input) {}
  void Show() override;
  bool SetFullscreen(bool fullscreen) override {
    fullscreen_ = fullscreen;
    return true;
  }
  bool IsFullscreen() const override { return fullscreen_; }
  bool IsMinimized() const override { return false; }
  bool IsActive() const override { return shown_; }
  void GetPointer(int* x, int* y) const override;
  void Raise() override {}
  void SetTitle(const std::string& title_sjis) override { title_ = title_sjis; }
  void SetCursorVisible(bool visible) override { cursor_visible_ = visible; }
  bool SetCursorImage(const uint32_t*, int, int, int, int) override { return true; }

  const std::string& Title() const { return title_; }
  bool CursorVisible() const { return cursor_visible_; }

 private:
  CVirtualInputSource* input_;
  bool fullscreen_ = false;
  bool shown_ = false;
  bool cursor_visible_ = true;
  std::string title_;
};

// The SDL2 window. Create fails (nullptr and a reason) when there is no
// display.
class CSdlWindow : public IPlatformWindow {
 public:
  static std::unique_ptr<CSdlWindow> Create(const std::string& title_sjis, std::string* error);
  ~CSdlWindow() override;

  void Destroy() override;
  void Show() override;
  bool SetFullscreen(bool fullscreen) override;
  bool IsFullscreen() const override;
  bool IsMinimized() const override;
  bool IsActive() const override;
  void GetPointer(int* x, int* y) const override;
  void Raise() override;
  void SetTitle(const std::string& title_sjis) override;
  void SetCursorVisible(bool visible) override;
  bool SetCursorImage(const uint32_t* argb, int width, int height, int hot_x, int hot_y) override;

  // For the platform layer: the SDL_Window, the wheel movement gathered
  // from the events since the last call (120 per notch), and whether the
  // window is hidden or minimised.
  void* NativeHandle() const { return window_; }
  int32_t TakeWheel();
  bool IsHiddenOrMinimized() const;
  // The window's size and its drawable's as they really are, taken anew
  // on every change of size (under X11 from the X server itself, which
  // also knows when a full-screen request was not granted). Presenting
  // and the pointer mapping go by it, never by the size asked for.
  const WindowGeometry& Geometry() const { return geometry_; }
  // Scripted input in a real window: the game reads the source's pointer
  // (in screen coordinates), and the system pointer is moved over the same
  // spot of the picture whenever that pointer or the window's geometry
  // changes. nullptr: the real pointer again.
  void FollowPointerOf(CVirtualInputSource* source);

 protected:
  void PumpSystemEvents() override;

 private:
  CSdlWindow() = default;
  void Centre();
  void RefreshGeometry();

  void* window_ = nullptr;  // SDL_Window
  X11WindowRef x11_;        // invalid when not on X11
  WindowGeometry geometry_;
  CVirtualInputSource* pointer_source_ = nullptr;
  // Where the system pointer was last placed for the source's pointer.
  mutable bool placed_ = false;
  mutable int placed_x_ = 0;
  mutable int placed_y_ = 0;
  mutable WindowGeometry placed_in_;
  void* cursor_ = nullptr;  // SDL_Cursor
  uint32_t window_id_ = 0;
  float wheel_ = 0.0f;
  bool close_reported_ = false;
  bool cursor_visible_ = true;
};

// True when a display server is named in the environment (X11 or Wayland).
bool HaveDisplay();
