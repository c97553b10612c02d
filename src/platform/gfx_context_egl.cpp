// The offscreen context: EGL on Mesa's surfaceless platform, which needs
// neither a display server nor a GPU (llvmpipe renders on the processor).
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/gfx_context.h"
#include "platform/gfx_device.h"

namespace {

// Opens an OpenGL 3.3 core context that has no surface and builds a drawing device on it. Open
// goes from client extensions through display, API and config to the context, and stops at the
// first failure with a reason in the error string. The factory function then drops the half-open
// object, and the destructor releases a context if one was made. The window-related methods give
// fixed answers, as the device draws into its own framebuffer.
std::string EglErrorText(const char* what) {
  char buf[96];
  // eglGetError clears the error it returns, so this must run before any other EGL call. The
  // result reads like "eglInitialize failed (EGL error 0x3001)".
  snprintf(buf, sizeof(buf), "%s failed (EGL error 0x%04X)", what, static_cast<unsigned>(eglGetError()));
  return buf;
}

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  // Spaces around both the list and the name let only whole words match, so a longer extension
  // name that merely starts with this one is not accepted.
  std::string all = std::string(" ") + list + " ";
  return all.find(std::string(" ") + name + " ") != std::string::npos;
}

class CEglContext : public IGfxContext {
 public:
  ~CEglContext() override {
    if (display_ != EGL_NO_DISPLAY) {
      if (eglGetCurrentContext() == context_) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      }
      // The display is shared by every surfaceless context of the process,
      // so it stays initialised; only this context goes.
      if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    }
  }

  bool Open(std::string* error) {
    // With no display this asks for the client extensions. The answer is null where EGL cannot
    // list them, which HasExtension takes as not found.
    const char* client_ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(client_ext, "EGL_MESA_platform_surfaceless")) {
      *error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
      return false;
    }
    auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!get_platform_display) {
      *error = "eglGetPlatformDisplayEXT is missing";
      return false;
    }
    display_ = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY) {
      *error = EglErrorText("eglGetPlatformDisplayEXT");
      return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display_, &major, &minor)) {
      *error = EglErrorText("eglInitialize");
      // The destructor acts on any display_ that is set, so clearing it keeps later EGL calls off
      // a display that failed to initialise.
      display_ = EGL_NO_DISPLAY;
      return false;
    }
    if (!HasExtension(eglQueryString(display_, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
      *error = "EGL display cannot make a context current without a surface";
      return false;
    }
    // EGL's default API is OpenGL ES; without this call eglCreateContext would not make a desktop
    // GL context.
    if (!eglBindAPI(EGL_OPENGL_API)) {
      *error = EglErrorText("eglBindAPI(OpenGL)");
      return false;
    }
    // EGL_SURFACE_TYPE defaults to window support, which a surfaceless display's configs may lack;
    // 0 drops that demand.
    const EGLint config_attribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, config_attribs, &config, 1, &count) || count < 1) {
      config = nullptr;  // EGL_KHR_no_config_context
    }
    const EGLint context_attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, context_attribs);
    if (context_ == EGL_NO_CONTEXT) {
      *error = EglErrorText("eglCreateContext(OpenGL 3.3 core)");
      return false;
    }
    if (!MakeCurrent()) {
      *error = EglErrorText("eglMakeCurrent");
      return false;
    }
    char buf[64];
    snprintf(buf, sizeof(buf), "EGL %d.%d surfaceless", major, minor);
    name_ = buf;
    return true;
  }

  bool MakeCurrent() override {
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
  }
  bool IsCurrent() const override { return eglGetCurrentContext() == context_; }
  void* GetProcAddress(const char* name) override {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
  }
  // False makes the device's Present end in a plain glFlush, without asking for the size, hidden
  // state or refresh rate below.
  bool HasWindow() const override { return false; }
  void GetDrawableSize(int* width, int* height) override {
    *width = kScreenWidth;
    *height = kScreenHeight;
  }
  bool IsHidden() override { return true; }
  void SwapBuffers() override {}
  bool HasSwapInterval() const override { return false; }
  int RefreshRate() override { return 0; }
  std::string Name() const override { return name_; }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  std::string name_;
};

}  // namespace

std::unique_ptr<IGfxContext> CreateEglSurfacelessContext(std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  auto context = std::make_unique<CEglContext>();
  if (!context->Open(error)) return nullptr;
  return context;
}

std::unique_ptr<CGfxDevice> CreateOffscreenGfxDevice(std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  auto context = CreateEglSurfacelessContext(error);
  if (!context) return nullptr;
  // The device owns the context from here, even if its set-up fails. Present uses the pacer only
  // with a window, so no clock is given.
  return CreateGlGfxDevice(std::move(context), nullptr, error);
}
