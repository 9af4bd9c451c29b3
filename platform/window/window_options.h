#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/pc_font.h"
#include "platform/window/vga_renderer.h"

namespace travo {

// Ends the window's program when its display goes away: nothing can be
// shown or asked any more. 1 is for running out of memory, 2 for no display.
inline constexpr int kLostDisplayStatus = 3;

struct WindowOptions {
  bool fullScreen = false;
  // Whole multiples of the VGA's own pixels across and down (sharp), as near
  // 4:3 as they come, instead of the smooth 4:3 picture of a PC monitor.
  bool integerScale = false;
  FontPaths fonts;
  // Told the monotonic time of every frame put on the screen (for figures).
  std::function<void(double)> framePresented;
};

// "--window", or "--window=" with "full" and "sharp" separated by commas.
// Nothing for any other form; `problem` says what was not understood.
std::optional<WindowOptions> ParseWindowArgument(std::string_view argument, std::string& problem);

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// Whole multiples of the picture's pixels across and down that fit `room`,
// the shape nearest 4:3 and among equal shapes the largest: 3x4 (2214x1664)
// is 1.33:1, 2x3 1.18:1, 2x2 1.77:1. Nothing when not even 1x1 fits.
std::optional<PixelSize> SharpScale(PixelSize room);

// Where the picture goes in a window of `width` x `height`: as large as fits,
// centred, 4:3 or (sharp) whole multiples of its pixels; the rest shows black
// bars. A window too small for whole pixels gets the smooth picture.
PixelRect PictureRect(int width, int height, bool integerScale);

// The window's size for showing the picture on a screen whose room for
// windows is `usable`: sharp, the size of its picture; else a 4:3 window of
// a whole multiple of the lines.
PixelSize DefaultWindowSize(PixelSize usable, bool integerScale);

// What the picture and its bars are drawn into: the window as it really is
// (which a full screen that no window manager granted leaves smaller than the
// surface SDL made for it), and never more than the screen shows.
PixelSize DrawingArea(PixelSize window, PixelSize surface, PixelSize screen);

}  // namespace travo
