// The X server's own view of an SDL window, where SDL's can be wrong:
// without a window manager SDL takes a full-screen request as granted and
// reports the size it asked for, while the X window keeps its size and
// place. Internal to the platform layer; everything answers false when the
// window is not an X11 window.
#pragma once

struct X11WindowRef {
  void* display = nullptr;   // Display*
  unsigned long window = 0;  // Window
  bool Valid() const { return display != nullptr && window != 0; }
};

// The X window of an SDL_Window, and SDL's events wrapping the X events
// (SDL_SYSWMEVENT) switched on, so that X11ConfiguredSize sees them.
bool X11WindowOf(void* sdl_window, X11WindowRef* ref);
// The window's size as the X server has it.
bool X11WindowSize(const X11WindowRef& ref, int* width, int* height);
// The pointer relative to the window's top-left corner, also outside it.
// False when the pointer is on another screen.
bool X11PointerInWindow(const X11WindowRef& ref, int* x, int* y);
// The new size, when an SDL_SYSWMEVENT's message (SDL_SysWMmsg) is a
// change of the window's configuration.
bool X11ConfiguredSize(const X11WindowRef& ref, const void* syswm_message, int* width, int* height);
