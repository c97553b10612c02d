// Kept apart from the other SDL code: Xlib's headers define names (None,
// Always, Status, ...) that would collide with the engine's.
#include "platform/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Asks Xlib directly about the window behind an SDL window. X11WindowOf fills the display and
// window handles that the other three functions take, so it has to succeed first; with an unfilled
// reference they return false before touching Xlib. Outputs are written only on success. Builds of
// SDL without X11 get versions that just answer false.
Display* Dpy(const X11WindowRef& ref) { return static_cast<Display*>(ref.display); }

}  // namespace

bool X11WindowOf(void* sdl_window, X11WindowRef* ref) {
  *ref = X11WindowRef();
  SDL_SysWMinfo info;
  // SDL compares this version with its own before filling the structure, so it must be set before
  // the call below.
  SDL_VERSION(&info.version);
  if (!sdl_window || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdl_window), &info)) return false;
  if (info.subsystem != SDL_SYSWM_X11) return false;
  ref->display = info.info.x11.display;
  ref->window = info.info.x11.window;
  // SDL leaves these events off by default; without this no wrapped ConfigureNotify would reach
  // X11ConfiguredSize.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return ref->Valid();
}

bool X11WindowSize(const X11WindowRef& ref, int* width, int* height) {
  if (!ref.Valid()) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(Dpy(ref), ref.window, &attributes)) return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

bool X11PointerInWindow(const X11WindowRef& ref, int* x, int* y) {
  if (!ref.Valid()) return false;
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(Dpy(ref), ref.window, &root, &child, &root_x, &root_y, &win_x, &win_y, &mask)) return false;
  *x = win_x;
  *y = win_y;
  return true;
}

bool X11ConfiguredSize(const X11WindowRef& ref, const void* syswm_message, int* width, int* height) {
  const auto* message = static_cast<const SDL_SysWMmsg*>(syswm_message);
  // The subsystem is checked before msg.x11 is read, because msg is a union.
  if (!ref.Valid() || !message || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  if (event.type != ConfigureNotify || event.xconfigure.window != ref.window) return false;
  *width = event.xconfigure.width;
  *height = event.xconfigure.height;
  return true;
}

#else

bool X11WindowOf(void*, X11WindowRef* ref) {
  *ref = X11WindowRef();
  return false;
}
bool X11WindowSize(const X11WindowRef&, int*, int*) { return false; }
bool X11PointerInWindow(const X11WindowRef&, int*, int*) { return false; }
bool X11ConfiguredSize(const X11WindowRef&, const void*, int*, int*) { return false; }

#endif
