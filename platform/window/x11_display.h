#pragma once

#include <SDL.h>

#include <optional>

#include "platform/window/window_options.h"

namespace travo {

// The window's size as the X server has it, which SDL's own idea can outrun
// (a full screen asked for where no window manager grants it); nothing when
// the window is not on X11.
std::optional<PixelSize> X11WindowSize(SDL_Window* window);

// From now on a lost connection to the window's X server ends the program
// with kLostDisplayStatus and a line saying so, instead of Xlib's own exit(1),
// the status that means out of memory. Nothing when the window is not on X11.
void EndWhenX11DisplayIsLost(SDL_Window* window);

}  // namespace travo
