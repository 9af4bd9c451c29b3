#include "platform/window/window_options.h"

#include <algorithm>
#include <cmath>

namespace travo {

std::optional<WindowOptions> ParseWindowArgument(std::string_view argument, std::string& problem) {
  constexpr std::string_view kName = "--window";
  if (argument.substr(0, kName.size()) != kName) {
    problem = "not a window option";
    return std::nullopt;
  }
  WindowOptions options;
  std::string_view rest = argument.substr(kName.size());
  if (rest.empty()) return options;
  if (rest.front() != '=') {
    problem = "unknown option " + std::string(argument);
    return std::nullopt;
  }
  rest.remove_prefix(1);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view word = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (word == "full" || word == "fullscreen") {
      options.fullScreen = true;
    } else if (word == "sharp") {
      options.integerScale = true;
    } else {
      problem = "unknown window setting \"" + std::string(word) + "\" (full, sharp)";
      return std::nullopt;
    }
  }
  return options;
}

std::optional<PixelSize> SharpScale(PixelSize room) {
  const int most = 64;  // far past any screen
  const int acrossMost = std::min(room.width / VgaRenderer::kWidth, most);
  const int downMost = std::min(room.height / VgaRenderer::kHeight, most);
  std::optional<PixelSize> best;
  double bestError = 0;
  for (int across = 1; across <= acrossMost; ++across) {
    for (int down = 1; down <= downMost; ++down) {
      const double shape = static_cast<double>(VgaRenderer::kWidth * across) / (VgaRenderer::kHeight * down);
      const double error = std::abs(std::log(shape * 3 / 4));
      const bool larger = best && across * down > best->width * best->height;
      if (!best || error < bestError - 1e-9 || (error < bestError + 1e-9 && larger)) {
        best = PixelSize{across, down};
        bestError = error;
      }
    }
  }
  return best;
}

PixelRect PictureRect(int width, int height, bool integerScale) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  int pictureWidth = 0;
  int pictureHeight = 0;
  const std::optional<PixelSize> scale = integerScale ? SharpScale({width, height}) : std::nullopt;
  if (scale) {
    pictureWidth = VgaRenderer::kWidth * scale->width;
    pictureHeight = VgaRenderer::kHeight * scale->height;
  } else if (static_cast<long long>(width) * 3 > static_cast<long long>(height) * 4) {
    pictureHeight = height;
    pictureWidth = height * 4 / 3;
  } else {
    pictureWidth = width;
    pictureHeight = width * 3 / 4;
  }
  return {(width - pictureWidth) / 2, (height - pictureHeight) / 2, pictureWidth, pictureHeight};
}

PixelSize DefaultWindowSize(PixelSize usable, bool integerScale) {
  // Room for the window's frame and title bar.
  const PixelSize room{usable.width * 97 / 100, usable.height * 9 / 10};
  if (integerScale) {
    if (const std::optional<PixelSize> scale = SharpScale(room)) {
      return {VgaRenderer::kWidth * scale->width, VgaRenderer::kHeight * scale->height};
    }
  }
  const int lines = std::max(1, room.height / VgaRenderer::kHeight);
  const int height = VgaRenderer::kHeight * lines;
  return {(height * 4 + 2) / 3, height};
}

PixelSize DrawingArea(PixelSize window, PixelSize surface, PixelSize screen) {
  const auto least = [](int a, int b, int c) { return std::max(1, std::min({a, b, c})); };
  // A screen that says nothing of its size limits nothing.
  if (screen.width <= 0 || screen.height <= 0) screen = surface;
  return {least(window.width, surface.width, screen.width),
          least(window.height, surface.height, screen.height)};
}

}  // namespace travo
