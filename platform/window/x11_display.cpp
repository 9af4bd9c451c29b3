#include "platform/window/x11_display.h"

#include <string>

#include "platform/window/lost_display.h"

// Last and alone: Xlib's macros (None, Bool, Status) clash with common names.
#include <SDL_syswm.h>

namespace travo {
namespace {

::Display* X11DisplayOf(SDL_Window* window, ::Window* x11Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  if (x11Window != nullptr) *x11Window = info.info.x11.window;
  return info.info.x11.display;
}

int OnLostConnection(::Display* display) {
  const char* name = display != nullptr ? DisplayString(display) : nullptr;
  EndForLostDisplay(std::string("the connection to X display ") + (name != nullptr ? name : "?") + " broke");
}

}  // namespace

std::optional<PixelSize> X11WindowSize(SDL_Window* window) {
  ::Window x11Window = 0;
  ::Display* display = X11DisplayOf(window, &x11Window);
  if (display == nullptr) return std::nullopt;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, x11Window, &attributes) == 0) return std::nullopt;
  return PixelSize{attributes.width, attributes.height};
}

void EndWhenX11DisplayIsLost(SDL_Window* window) {
  if (X11DisplayOf(window, nullptr) != nullptr) XSetIOErrorHandler(OnLostConnection);
}

}  // namespace travo
