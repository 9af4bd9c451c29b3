#include "platform/window/x11_presenter.h"

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>

// Last and alone: Xlib's macros (None, Bool, Status) clash with common names.
#include <SDL_syswm.h>

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace travo {

struct X11Presenter::State {
  ::Display* display = nullptr;
  ::Window window = 0;
  ::Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  bool shmAvailable = false;
  XImage* image = nullptr;  // the shared picture, or a header over the caller's pixels
  XShmSegmentInfo segment{};
  bool attached = false;
  int width = 0;
  int height = 0;
};

namespace {

// Xlib's error handler takes no context: the one answer it is there for.
bool& AttachFailed() {
  static bool failed = false;
  return failed;
}

int NoteAttachError(::Display*, XErrorEvent*) {
  AttachFailed() = true;
  return 0;
}

}  // namespace

std::unique_ptr<X11Presenter> X11Presenter::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->display = info.info.x11.display;
  state->window = info.info.x11.window;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(state->display, state->window, &attributes) == 0) return nullptr;
  const ::Visual* visual = attributes.visual;
  // 0xRRGGBB in a 32-bit word of this machine's order, as the picture is.
  const bool ourOrder =
      (ImageByteOrder(state->display) == LSBFirst) == (std::endian::native == std::endian::little);
  if (visual == nullptr || (attributes.depth != 24 && attributes.depth != 32) ||
      visual->red_mask != 0xFF0000 || visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF ||
      !ourOrder) {
    return nullptr;
  }
  state->visual = attributes.visual;
  state->depth = attributes.depth;
  state->gc = XCreateGC(state->display, state->window, 0, nullptr);
  if (state->gc == nullptr) return nullptr;
  state->shmAvailable = XShmQueryExtension(state->display) == True;
  return std::make_unique<X11Presenter>(std::move(state));
}

X11Presenter::X11Presenter(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11Presenter::~X11Presenter() {
  DropImage();
  XFreeGC(state_->display, state_->gc);
}

bool X11Presenter::SharesMemory() const { return state_->attached; }

void X11Presenter::DropImage() {
  State& s = *state_;
  if (s.image == nullptr) return;
  if (s.attached) {
    // The server must be done with the memory before it goes.
    XSync(s.display, False);
    XShmDetach(s.display, &s.segment);
    ::shmdt(s.segment.shmaddr);
    s.attached = false;
  }
  s.image->data = nullptr;  // not Xlib's to free
  XDestroyImage(s.image);
  s.image = nullptr;
}

void X11Presenter::MakeImage(int width, int height) {
  DropImage();
  State& s = *state_;
  s.width = width;
  s.height = height;
  if (s.shmAvailable) {
    s.image = XShmCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, nullptr,
                              &s.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (s.image != nullptr) {
      s.segment.shmid =
          ::shmget(IPC_PRIVATE, static_cast<std::size_t>(s.image->bytes_per_line) * height, IPC_CREAT | 0600);
      void* memory =
          s.segment.shmid >= 0 ? ::shmat(s.segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
      if (memory != reinterpret_cast<void*>(-1)) {
        s.segment.shmaddr = s.image->data = static_cast<char*>(memory);
        s.segment.readOnly = False;
        // A server on another machine, or in another namespace, cannot attach:
        // asked once here, a round trip, and the plain way is taken.
        AttachFailed() = false;
        XErrorHandler previous = XSetErrorHandler(NoteAttachError);
        const bool attached = XShmAttach(s.display, &s.segment) == True;
        XSync(s.display, False);
        XSetErrorHandler(previous);
        s.attached = attached && !AttachFailed();
        if (!s.attached) ::shmdt(memory);
      }
      // Removed now: it goes once both sides have let go, also should we crash.
      if (s.segment.shmid >= 0) ::shmctl(s.segment.shmid, IPC_RMID, nullptr);
      if (s.attached) return;
      s.image->data = nullptr;
      XDestroyImage(s.image);
      s.image = nullptr;
      s.shmAvailable = false;
    }
  }
  s.image = XCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, 0, nullptr,
                         static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
}

void X11Presenter::Put(const std::uint32_t* pixels, int width, int height, PixelRect area) {
  State& s = *state_;
  if (s.image == nullptr || s.width != width || s.height != height) MakeImage(width, height);
  if (s.image == nullptr) return;
  area.width = std::min(area.width, width - area.x);
  area.height = std::min(area.height, height - area.y);
  if (area.Empty() || area.x < 0 || area.y < 0) return;
  if (s.attached) {
    for (int y = area.y; y < area.y + area.height; ++y) {
      std::memcpy(s.image->data + static_cast<std::size_t>(y) * s.image->bytes_per_line + area.x * 4,
                  pixels + static_cast<std::size_t>(y) * width + area.x,
                  static_cast<std::size_t>(area.width) * 4);
    }
    XShmPutImage(s.display, s.window, s.gc, s.image, area.x, area.y, area.x, area.y,
                 static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), False);
  } else {
    // Xlib copies the pixels into its request before it returns.
    s.image->data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels));
    XPutImage(s.display, s.window, s.gc, s.image, area.x, area.y, area.x, area.y,
              static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
    s.image->data = nullptr;
  }
  // Sent, not waited for.
  XFlush(s.display);
}

bool X11Presenter::EventsWaiting() const {
  if (XEventsQueued(state_->display, QueuedAlready) > 0) return true;
  pollfd connection{ConnectionNumber(state_->display), POLLIN, 0};
  return ::poll(&connection, 1, 0) > 0;
}

}  // namespace travo
