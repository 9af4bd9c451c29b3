#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/video_memory.h"
#include "platform/window/picture_scaler.h"
#include "platform/window/vga_renderer.h"
#include "platform/window/window_keyboard.h"
#include "platform/window/window_options.h"
#include "platform/window/x11_compose.h"
#include "platform/window/x11_presenter.h"

namespace travo {

// The display and the keyboard of a desktop window: video memory drawn as a
// VGA text mode draws it, keys from SDL in their PC form, the lock keys as
// the keyboard has them. F11 switches between window and full screen; no
// screen of the program uses it.
class SdlWindow {
  class OpenKey {
    friend class SdlWindow;
    OpenKey() = default;
  };

 public:
  static constexpr const char* kTitle = "travo - drill trainer";

  // Nothing when the fonts cannot be read or no display opens; `problem` is
  // one line saying why.
  // Drawn and typed in `page`, which must outlive the window.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, const CodePage& page,
                                         std::string& problem);
  SdlWindow(OpenKey, const WindowOptions& options, const PcFont& font, const CodePage& page);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Shows `video` (only what changed is drawn again). Keeps a copy, so the
  // waits go on blinking what was shown last.
  void Present(const VideoMemory& video);
  // As Present, but the frame waits for the next wait or Present, so that
  // what is drawn meanwhile goes up with it; shown at once should a frame's
  // time pass without either.
  void PresentSoon(const VideoMemory& video);
  std::optional<PcKey> ReadKeyNoWait();
  LockState Locks();
  // Monotonic seconds (CLOCK_MONOTONIC): returns when a key is ready or the
  // deadline has passed; the second also when a close request is pending.
  void WaitForInput(double monotonicDeadline);
  void WaitForInputOrClose(double monotonicDeadline);
  // Returns at the deadline whatever is typed or asked.
  void WaitUntil(double monotonicDeadline);
  // Flashes the border.
  void Bell();

  // The user asked to close the window (its close button, the desktop's
  // Close); pending until taken.
  bool CloseRequested() const { return closeRequested_; }
  bool TakeCloseRequest() { return std::exchange(closeRequested_, false); }
  // The picture as last drawn, VgaRenderer::kWidth x kHeight pixels 0xFFRRGGBB,
  // and as scaled into the window.
  const VgaRenderer& Picture() const { return renderer_; }
  const PictureScaler& Scaled() const { return scaler_; }
  std::uint64_t FramesPresented() const { return framesPresented_; }

 private:
  bool Create(std::string& problem);
  void TakeEvent(const SDL_Event& event);
  void TakeSdlEvent(const SDL_Event& event);
  void TakeEvents();
  void Draw();
  void FramePut();
  void Wait(double monotonicDeadline, bool endOnKey, bool endOnClose);
  void ToggleFullScreen();
  double PhaseClock() const;

  struct SdlDestroyer {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };

  WindowOptions options_;
  VgaRenderer renderer_;
  WindowKeyboard keyboard_;
  X11Compose compose_;
  VideoMemory shown_;
  std::unique_ptr<SDL_Window, SdlDestroyer> window_;
  std::unique_ptr<X11Presenter> presenter_;  // none off X11: SDL's window surface then
  std::optional<double> pendingSince_;       // a frame waits to go up since then
  PictureScaler scaler_;
  double openedAt_ = 0;
  bool needsPresent_ = true;
  bool needsRescale_ = true;
  PixelSize surfaceSize_;
  // The border shows the bell until then (monotonic seconds).
  static constexpr double kFlashSeconds = 0.1;
  double flashUntil_ = 0;
  bool closeRequested_ = false;
  bool fullScreen_ = false;
  std::uint64_t framesPresented_ = 0;
};

}  // namespace travo
