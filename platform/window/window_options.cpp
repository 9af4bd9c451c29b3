#include "platform/window/window_options.h"

#include <algorithm>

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

PixelRect PictureRect(int width, int height, bool integerScale) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  int pictureWidth = 0;
  int pictureHeight = 0;
  if (integerScale) {
    const int scale = std::max(1, std::min(width / VgaRenderer::kWidth, height / VgaRenderer::kHeight));
    pictureWidth = VgaRenderer::kWidth * scale;
    pictureHeight = VgaRenderer::kHeight * scale;
  } else if (static_cast<long long>(width) * 3 > static_cast<long long>(height) * 4) {
    pictureHeight = height;
    pictureWidth = height * 4 / 3;
  } else {
    pictureWidth = width;
    pictureHeight = width * 3 / 4;
  }
  return {(width - pictureWidth) / 2, (height - pictureHeight) / 2, pictureWidth, pictureHeight};
}

}  // namespace travo
