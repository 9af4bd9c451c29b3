/*
 * Opens a connection of its own to the X display, fills in one WM_PROTOCOLS client message by hand
 * and sends it to the window.
 */
#include "support/window_manager_close.h"

// Alone in its file: Xlib's macros (None, Bool, Status) clash with others'.
#include <X11/Xlib.h>

namespace travo::testing {

bool SendWindowClose(const std::string& display, const std::string& windowId) {
  ::Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(std::stoul(windowId));
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(x, event.xclient.window, False, NoEventMask, &event) != 0;
  // XSendEvent only queues the request; closing the connection also flushes it to the server.
  XCloseDisplay(x);
  return sent;
}

}  // namespace travo::testing
