// The window context: an OpenGL 3.3 core context on the SDL window, swap
// interval 1 where the context has one.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/gfx_context.h"
#include "platform/gfx_device.h"
#include "platform/platform_window.h"

namespace {

// Wraps the OpenGL context of an SDL window and builds the window's drawing device on it. The
// factory function checks the window, constructs the object and calls Open, which creates the
// context, makes it current and tries to turn on the swap interval. Afterwards the device asks it
// on each present for the hidden state and refresh rate, and for the drawable size when the window
// shows. The window is borrowed, not owned, and the destructor still uses it.
class CSdlGlContext : public IGfxContext {
 public:
  explicit CSdlGlContext(CSdlWindow* window) : owner_(window), window_(static_cast<SDL_Window*>(window->NativeHandle())) {}
  ~CSdlGlContext() override {
    if (context_) {
      if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
      SDL_GL_DeleteContext(context_);
    }
  }

  bool Open(std::string* error) {
    // Open sets no GL attributes itself: SDL's values as they stand at this call decide the
    // version and profile.
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      *error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
      return false;
    }
    if (!MakeCurrent()) {
      *error = std::string("SDL_GL_MakeCurrent: ") + SDL_GetError();
      return false;
    }
    // Not every context has one (software GL under a virtual X server
    // has none) and not every driver honours it; the device's frame pacer
    // covers both.
    swap_interval_ok_ = SDL_GL_SetSwapInterval(1) == 0;
    return true;
  }

  bool MakeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
  bool IsCurrent() const override { return SDL_GL_GetCurrentContext() == context_; }
  void* GetProcAddress(const char* name) override { return SDL_GL_GetProcAddress(name); }
  bool HasWindow() const override { return true; }
  void GetDrawableSize(int* width, int* height) override {
    *width = owner_->Geometry().drawable_w;
    *height = owner_->Geometry().drawable_h;
  }
  bool IsHidden() override { return owner_->IsHiddenOrMinimized(); }
  void SwapBuffers() override { SDL_GL_SwapWindow(window_); }
  // The device reads this once, in its constructor, so Open must have run before the context is
  // handed over.
  bool HasSwapInterval() const override { return swap_interval_ok_; }
  int RefreshRate() override {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // mode holds nothing usable until the query succeeds, so either failure returns 0, meaning the
    // rate is unknown.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
  }
  std::string Name() const override {
    return std::string("SDL ") + SDL_GetCurrentVideoDriver() + (swap_interval_ok_ ? ", swap interval 1" : ", no swap interval");
  }

 private:
  CSdlWindow* owner_;
  SDL_Window* window_;
  SDL_GLContext context_ = nullptr;
  bool swap_interval_ok_ = false;
};

}  // namespace

std::unique_ptr<IGfxContext> CreateSdlGlContext(CSdlWindow* window, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  // The constructor dereferences the window, so a null one must be turned away first.
  if (!window || !window->NativeHandle()) {
    *error = "no window";
    return nullptr;
  }
  auto context = std::make_unique<CSdlGlContext>(window);
  if (!context->Open(error)) return nullptr;
  return context;
}

std::unique_ptr<CGfxDevice> CreateWindowGfxDevice(CSdlWindow* window, IClock& clock, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  auto context = CreateSdlGlContext(window, error);
  if (!context) return nullptr;
  return CreateGlGfxDevice(std::move(context), &clock, error);
}
