#include "platform/window/sdl_window.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/posix/system_clock.h"
#include "platform/window/input_locale.h"
#include "platform/window/lost_display.h"
#include "platform/window/x11_compose.h"
#include "platform/window/x11_display.h"

namespace travo {
namespace {

// Without a figure from the desktop, a 1080p screen's.
PixelSize UsableRoom() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
    return {usable.w, usable.h};
  return {1920, 1050};
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, const CodePage& page,
                                           std::string& problem) {
  const auto font = LoadPcFont(options.fonts, page, problem);
  if (!font) return nullptr;
  const auto isSet = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  // Probing for a display that is not there makes the client libraries print
  // their own complaints; the one line below says it all.
  if (!isSet("SDL_VIDEODRIVER") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
    problem = "no display can be opened for the window (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  if (!isSet("SDL_VIDEODRIVER")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, isSet("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
  }
  // Ctrl-C in the shell that started the window, and the like, end the
  // program as the signals' own defaults do.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The close button is a request the program answers, not the end.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The window's own pixels, written where they changed: no GL stack that
  // would redraw the whole window for every cell.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int initialised = 0;
  {
    // SDL opens the input method as its video starts. Its Compose table,
    // half a megabyte to read before the first picture, is read at the first
    // dead key instead (X11Compose).
    const Utf8InputLocale inputLocale;
    const QuietComposeFile quietCompose;
    initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (initialised != 0) {
    problem = std::string("no display can be opened for the window (") + SDL_GetError() + ")";
    return nullptr;
  }
  // SDL falls back on drivers that draw into memory; nobody would see that
  // window unless they asked for it by name.
  const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    problem = "no display can be opened for the window (no X11 or Wayland display found)";
    return nullptr;
  }
  auto frontEnd = std::make_unique<SdlWindow>(OpenKey{}, options, *font, page);
  if (!frontEnd->Create(problem)) return nullptr;
  return frontEnd;
}

SdlWindow::SdlWindow(OpenKey, const WindowOptions& options, const PcFont& font, const CodePage& page)
    : options_(options), renderer_(font), keyboard_(page), openedAt_(SystemClock::Monotonic()) {}

SdlWindow::~SdlWindow() {
  presenter_.reset();
  window_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Create(std::string& problem) {
  const PixelSize size = DefaultWindowSize(UsableRoom(), options_.integerScale);
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options_.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  fullScreen_ = options_.fullScreen;
  window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                 size.height, flags));
  if (!window_) {
    problem = std::string("cannot open the window (") + SDL_GetError() + ")";
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), VgaRenderer::kWidth / 2, VgaRenderer::kHeight / 2);
  presenter_ = X11Presenter::For(window_.get());
  if (presenter_ == nullptr && SDL_GetWindowSurface(window_.get()) == nullptr) {
    problem = std::string("cannot draw into the window (") + SDL_GetError() + ")";
    return false;
  }
  EndWhenX11DisplayIsLost(window_.get());
  X11Compose::Start();
  SDL_StartTextInput();
  return true;
}

double SdlWindow::PhaseClock() const { return SystemClock::Monotonic() - openedAt_; }

void SdlWindow::Present(const VideoMemory& video) {
  shown_ = video;
  pendingSince_.reset();
  Draw();
}

void SdlWindow::PresentSoon(const VideoMemory& video) {
  constexpr double kFrameSeconds = 1.0 / 60;
  if (video == shown_) return;
  const double now = SystemClock::Monotonic();
  if (!pendingSince_) pendingSince_ = now;
  if (now - *pendingSince_ >= kFrameSeconds) Present(video);
}

void SdlWindow::Draw() {
  SDL_Surface* surface = nullptr;
  PixelSize surfaceSize;
  if (presenter_ != nullptr) {
    SDL_GetWindowSize(window_.get(), &surfaceSize.width, &surfaceSize.height);
  } else {
    surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) return;
    surfaceSize = {surface->w, surface->h};
  }
  if (needsRescale_ || surfaceSize != surfaceSize_) {
    // Asked only now and then: each answer is a round trip to the X server.
    const PixelSize window = X11WindowSize(window_.get()).value_or(surfaceSize);
    SDL_Rect screen{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display < 0 || SDL_GetDisplayBounds(display, &screen) != 0) screen = {};
    const PixelSize area = DrawingArea(window, surfaceSize, {screen.w, screen.h});
    if (area.width != scaler_.Width() || area.height != scaler_.Height() || needsRescale_) {
      scaler_.Resize(area.width, area.height, options_.integerScale);
    }
    surfaceSize_ = surfaceSize;
    renderer_.Invalidate();
    needsRescale_ = false;
    needsPresent_ = true;
  }
  PixelRect changed;
  if (SystemClock::Monotonic() < flashUntil_) {
    VideoMemory flashed = shown_;
    flashed.borderColour = (shown_.borderColour & 0x0F) == 15 ? 0 : 15;
    changed = renderer_.Render(flashed, BlinkPhaseAt(PhaseClock()));
  } else {
    changed = renderer_.Render(shown_, BlinkPhaseAt(PhaseClock()));
  }
  const bool whole = changed.x == 0 && changed.y == 0 && changed.width == VgaRenderer::kWidth &&
                     changed.height == VgaRenderer::kHeight;
  if (presenter_ != nullptr && !whole) {
    // Each changed part scaled and sent apart: the clock and the marquee
    // together are two strips, not the rows between them.
    bool drawn = false;
    for (const PixelRect& part : renderer_.ChangedParts()) {
      const PixelRect scaled = scaler_.Scale(renderer_.Pixels(), part);
      if (scaled.Empty()) continue;
      drawn = true;
      if (!needsPresent_) presenter_->Put(scaler_.Pixels().data(), scaler_.Width(), scaler_.Height(), scaled);
    }
    if (needsPresent_) {
      presenter_->Put(scaler_.Pixels().data(), scaler_.Width(), scaler_.Height(),
                      {0, 0, scaler_.Width(), scaler_.Height()});
    }
    if (drawn || needsPresent_) FramePut();
    return;
  }
  PixelRect area = scaler_.Scale(renderer_.Pixels(), changed);
  if (whole) area = {0, 0, scaler_.Width(), scaler_.Height()};  // the black bars too
  if (area.Empty() && !needsPresent_) return;
  if (needsPresent_) area = {0, 0, scaler_.Width(), scaler_.Height()};
  if (presenter_ != nullptr) {
    presenter_->Put(scaler_.Pixels().data(), scaler_.Width(), scaler_.Height(), area);
    FramePut();
    return;
  }
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> scaled(
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(scaler_.Pixels().data()), scaler_.Width(),
                                         scaler_.Height(), 32, scaler_.Width() * 4, SDL_PIXELFORMAT_ARGB8888),
      &SDL_FreeSurface);
  if (!scaled) return;
  SDL_Rect rect{area.x, area.y, area.width, area.height};
  SDL_Rect target = rect;
  SDL_BlitSurface(scaled.get(), &rect, surface, &target);
  // Only the cells that changed go to the display; a frame is sent whole,
  // never while it is being drawn.
  SDL_UpdateWindowSurfaceRects(window_.get(), &rect, 1);
  FramePut();
}

void SdlWindow::FramePut() {
  needsPresent_ = false;
  ++framesPresented_;
  if (options_.framePresented) options_.framePresented(SystemClock::Monotonic());
}

void SdlWindow::ToggleFullScreen() {
  fullScreen_ = !fullScreen_;
  SDL_SetWindowFullscreen(window_.get(), fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Granted or not, the window's real size decides.
  needsRescale_ = true;
  needsPresent_ = true;
}

void SdlWindow::TakeEvent(const SDL_Event& event) {
  std::string composed;
  if (compose_.Drops(event, composed)) return;
  TakeSdlEvent(event);
  if (!composed.empty()) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strncpy(typed.text.text, composed.c_str(), sizeof typed.text.text - 1);
    keyboard_.Take(typed);
  }
}

void SdlWindow::TakeSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    // The desktop itself ends the program: the session or, on Wayland, the
    // display went away. The close button sends only the window event.
    case SDL_QUIT: EndForLostDisplay("the desktop ended the session");
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESIZED) {
        needsRescale_ = true;
      }
      // Whatever happened to the window, its picture is put up again.
      needsPresent_ = true;
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F11) {
        if (event.key.repeat == 0) ToggleFullScreen();
        break;
      }
      keyboard_.Take(event);
      break;
    default: keyboard_.Take(event); break;
  }
}

void SdlWindow::TakeEvents() {
  // On X11 SDL reads the connection only when it has something: each pump
  // costs system calls, and the program looks for keys many times a frame.
  // Events queued by SDL itself or another thread are there without one.
  if (presenter_ == nullptr || presenter_->EventsWaiting()) SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) TakeEvent(event);
  keyboard_.EndOfBatch();
}

std::optional<PcKey> SdlWindow::ReadKeyNoWait() {
  TakeEvents();
  return keyboard_.Next();
}

LockState SdlWindow::Locks() {
  // As of the last look at the events, which every key read takes.
  return WindowKeyboard::LocksOf(SDL_GetModState());
}

void SdlWindow::Wait(double monotonicDeadline, bool endOnKey, bool endOnClose) {
  for (;;) {
    TakeEvents();
    Draw();
    const double now = SystemClock::Monotonic();
    if (now >= monotonicDeadline || (endOnKey && keyboard_.HasKey()) || (endOnClose && closeRequested_))
      return;
    double wake = monotonicDeadline;
    if (VgaRenderer::Animated(shown_)) wake = std::min(wake, openedAt_ + NextBlinkChange(now - openedAt_));
    if (now < flashUntil_) wake = std::min(wake, flashUntil_);
    // Rounded up: waking a little early would only poll again at once.
    const double milliseconds = std::ceil((wake - now) * 1000);
    // Given no event to fill, SDL 2.26 finds its own poll marker and returns at once.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::clamp(milliseconds, 1.0, 3600000.0))) != 0) {
      TakeEvent(event);
    }
  }
}

void SdlWindow::WaitForInput(double monotonicDeadline) { Wait(monotonicDeadline, true, false); }

void SdlWindow::WaitForInputOrClose(double monotonicDeadline) { Wait(monotonicDeadline, true, true); }

void SdlWindow::WaitUntil(double monotonicDeadline) { Wait(monotonicDeadline, false, false); }

void SdlWindow::Bell() {
  // A window has no bell of its own: the border flashes, as a terminal's
  // visible bell does, and the terminal it was started from rings, if any.
  flashUntil_ = SystemClock::Monotonic() + kFlashSeconds;
  Draw();
  if (::isatty(STDERR_FILENO) != 0) {
    const ssize_t written = ::write(STDERR_FILENO, "\a", 1);
    static_cast<void>(written);
  }
}

}  // namespace travo
