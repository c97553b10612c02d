// The GL context under the drawing device: an EGL surfaceless context for
// offscreen drawing or the context of an SDL window. Internal to the
// platform layer.
#pragma once

#include <memory>
#include <string>

class CSdlWindow;

class IGfxContext {
 public:
  virtual ~IGfxContext() = default;
  virtual bool MakeCurrent() = 0;
  virtual bool IsCurrent() const = 0;
  virtual void* GetProcAddress(const char* name) = 0;
  virtual bool HasWindow() const = 0;
  // Window contexts only: the drawable's size in pixels, whether the
  // window shows nothing now (minimised or hidden), and the buffer swap.
  virtual void GetDrawableSize(int* width, int* height) = 0;
  virtual bool IsHidden() = 0;
  virtual void SwapBuffers() = 0;
  // Window contexts only: whether the swap waits for the display's
  // retrace (a swap interval was set), and the refresh rate of the
  // window's display in Hz (0 when it is not known).
  virtual bool HasSwapInterval() const = 0;
  virtual int RefreshRate() = 0;
  virtual std::string Name() const = 0;
};

std::unique_ptr<IGfxContext> CreateEglSurfacelessContext(std::string* error);
std::unique_ptr<IGfxContext> CreateSdlGlContext(CSdlWindow* window, std::string* error);

// The GL implementation of CGfxDevice over a context (gfx_device_gl.cpp).
class CGfxDevice;
// clock: what the presenting of a window is paced on (null for a context
// without a window, which is not paced).
class IClock;
std::unique_ptr<CGfxDevice> CreateGlGfxDevice(std::unique_ptr<IGfxContext> context, IClock* clock, std::string* error);
