#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/pc_font.h"
#include "platform/window/vga_renderer.h"

namespace travo {

struct WindowOptions {
  bool fullScreen = false;
  // Whole multiples of the VGA's own pixels (sharp, at its 738:416 shape)
  // instead of the smooth 4:3 picture of a PC monitor.
  bool integerScale = false;
  FontPaths fonts;
  // Told the monotonic time of every frame put on the screen (for figures).
  std::function<void(double)> framePresented;
};

// "--window", or "--window=" with "full" and "sharp" separated by commas.
// Nothing for any other form; `problem` says what was not understood.
std::optional<WindowOptions> ParseWindowArgument(std::string_view argument, std::string& problem);

// Where the picture goes in a window of `width` x `height`: as large as fits,
// centred, 4:3 or whole multiples of its pixels; the rest shows black bars.
PixelRect PictureRect(int width, int height, bool integerScale);

}  // namespace travo
