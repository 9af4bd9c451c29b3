#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/vga_renderer.h"

namespace travo {

// Scales the VGA picture into a window of any size, black bars around it.
// Each window pixel takes the picture's pixels by how much of it they cover,
// so the shapes stay crisp at odd scales and only their edges soften; at whole
// multiples it is a plain pixel copy. Only the part that changed is scaled.
class PictureScaler {
 public:
  // Sets the window size and clears it to black; the next Scale must cover
  // the whole picture.
  void Resize(int width, int height, bool integerScale);
  // Scales `area` of `source` (VgaRenderer::kWidth x kHeight); returns the
  // window pixels it rewrote.
  PixelRect Scale(const std::vector<std::uint32_t>& source, PixelRect area);

  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelRect Picture() const { return picture_; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

 private:
  // For one window column (or row) of the picture: the first picture pixel it
  // covers, and that pixel's share out of 256 (the rest goes to the next).
  struct Tap {
    int first = 0;
    int share = 256;
  };
  static std::vector<Tap> TapsFor(int windowPixels, int picturePixels);
  // The window pixels [begin, end) that read any picture pixel of [low, high).
  static void Span(const std::vector<Tap>& taps, int low, int high, int& begin, int& end);

  int width_ = 0;
  int height_ = 0;
  PixelRect picture_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace travo
