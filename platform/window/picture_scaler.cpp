#include "platform/window/picture_scaler.h"

#include <algorithm>

#include "platform/window/window_options.h"

namespace travo {
namespace {

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int shareOfA) {
  if (shareOfA >= 256 || a == b) return a;
  const auto share = static_cast<std::uint32_t>(shareOfA);
  const std::uint32_t rest = 256 - share;
  const std::uint32_t redBlue = (((a & 0xFF00FFu) * share + (b & 0xFF00FFu) * rest) >> 8) & 0xFF00FFu;
  const std::uint32_t green = (((a & 0x00FF00u) * share + (b & 0x00FF00u) * rest) >> 8) & 0x00FF00u;
  return 0xFF000000u | redBlue | green;
}

}  // namespace

std::vector<PictureScaler::Tap> PictureScaler::TapsFor(int windowPixels, int picturePixels) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(windowPixels, 0)));
  for (int i = 0; i < windowPixels; ++i) {
    // Window pixel i spans [i, i + 1) * picturePixels / windowPixels of the
    // picture, in 1/windowPixels units to stay exact.
    const long long start = static_cast<long long>(i) * picturePixels;
    const long long end = start + picturePixels;
    const long long first = start / windowPixels;
    const long long boundary = (first + 1) * windowPixels;
    Tap& tap = taps[static_cast<std::size_t>(i)];
    tap.first = static_cast<int>(first);
    if (end <= boundary || first + 1 >= picturePixels) {
      tap.share = 256;
    } else {
      tap.share = static_cast<int>((boundary - start) * 256 / picturePixels);
    }
  }
  return taps;
}

void PictureScaler::Span(const std::vector<Tap>& taps, int low, int high, int& begin, int& end) {
  begin = static_cast<int>(taps.size());
  end = 0;
  for (int i = 0; i < static_cast<int>(taps.size()); ++i) {
    const Tap& tap = taps[static_cast<std::size_t>(i)];
    const int last = tap.share < 256 ? tap.first + 1 : tap.first;
    if (last >= low && tap.first < high) {
      begin = std::min(begin, i);
      end = i + 1;
    }
  }
}

void PictureScaler::Resize(int width, int height, bool integerScale) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  picture_ = PictureRect(width_, height_, integerScale);
  columns_ = TapsFor(picture_.width, VgaRenderer::kWidth);
  rows_ = TapsFor(picture_.height, VgaRenderer::kHeight);
  // Given back first: the pixels of a larger window are not kept.
  pixels_.clear();
  pixels_.shrink_to_fit();
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0xFF000000u);
}

PixelRect PictureScaler::Scale(const std::vector<std::uint32_t>& source, PixelRect area) {
  if (area.Empty() || picture_.width <= 0 || picture_.height <= 0) return {};
  int columnBegin = 0;
  int columnEnd = 0;
  int rowBegin = 0;
  int rowEnd = 0;
  Span(columns_, area.x, area.x + area.width, columnBegin, columnEnd);
  Span(rows_, area.y, area.y + area.height, rowBegin, rowEnd);
  if (columnBegin >= columnEnd || rowBegin >= rowEnd) return {};
  const auto at = [&source](int x, int y) {
    return source[static_cast<std::size_t>(y * VgaRenderer::kWidth + x)];
  };
  for (int y = rowBegin; y < rowEnd; ++y) {
    const Tap& row = rows_[static_cast<std::size_t>(y)];
    const int nextRow = std::min(row.first + 1, VgaRenderer::kHeight - 1);
    std::uint32_t* out = &pixels_[static_cast<std::size_t>((picture_.y + y) * width_ + picture_.x)];
    for (int x = columnBegin; x < columnEnd; ++x) {
      const Tap& column = columns_[static_cast<std::size_t>(x)];
      const int nextColumn = std::min(column.first + 1, VgaRenderer::kWidth - 1);
      const std::uint32_t upper = Blend(at(column.first, row.first), at(nextColumn, row.first), column.share);
      const std::uint32_t lower =
          row.share >= 256 ? upper : Blend(at(column.first, nextRow), at(nextColumn, nextRow), column.share);
      out[x] = Blend(upper, lower, row.share);
    }
  }
  return {picture_.x + columnBegin, picture_.y + rowBegin, columnEnd - columnBegin, rowEnd - rowBegin};
}

}  // namespace travo
