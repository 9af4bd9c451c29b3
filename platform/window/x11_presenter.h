#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/window/vga_renderer.h"

namespace travo {

// Puts the window's pixels on its X11 window without waiting for the server:
// through shared memory (MIT-SHM) where the server shares it, else with
// XPutImage. SDL's own window surface waits for the server's answer after
// every frame, which wakes the program twice a frame.
//
// The shared picture is written again while the server may still be reading
// the last one; it only ever holds the newest picture, and every change is
// followed by its own put, so the window ends up showing what was drawn.
class X11Presenter {
 public:
  // Nothing when the window is not on X11 or its pixels are not 0xRRGGBB words.
  static std::unique_ptr<X11Presenter> For(SDL_Window* window);
  ~X11Presenter();
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  // Shows `area` of `pixels` (`width` x `height`, 0xFFRRGGBB) at the same
  // place in the window.
  void Put(const std::uint32_t* pixels, int width, int height, PixelRect area);
  // Whether events wait on the connection or in Xlib's queue, without
  // reading or asking the server.
  bool EventsWaiting() const;
  bool SharesMemory() const;

  struct State;
  explicit X11Presenter(std::unique_ptr<State> state);

 private:
  void MakeImage(int width, int height);
  void DropImage();

  std::unique_ptr<State> state_;
};

}  // namespace travo
