#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/video_memory.h"
#include "platform/window/pc_font.h"

namespace travo {

// Which half of their cycles blinking characters and the cursor are in.
struct BlinkPhase {
  bool charactersShown = true;
  bool cursorShown = true;
};

// The VGA's rates at its 70 Hz text mode: characters blink on and off every 16
// frames, the cursor every 8.
BlinkPhase BlinkPhaseAt(double seconds);
// The first moment after `seconds` when either phase changes.
double NextBlinkChange(double seconds);

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// The 16 text colours as 0xRRGGBB, with the VGA's brown for colour 6.
inline constexpr std::array<std::uint32_t, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Draws video memory as a VGA text mode shows it: 9x16 cells, 720x400 pixels,
// inside a border of the border colour. Keeps what each cell last showed, so a
// frame redraws only the cells that look different. Pixels are 0xFFRRGGBB.
class VgaRenderer {
 public:
  static constexpr int kCellWidth = 9;
  static constexpr int kCellHeight = 16;
  static constexpr int kBorderX = 9;
  static constexpr int kBorderY = 8;
  static constexpr int kTextWidth = VideoMemory::kColumns * kCellWidth;
  static constexpr int kTextHeight = VideoMemory::kRows * kCellHeight;
  static constexpr int kWidth = kTextWidth + 2 * kBorderX;
  static constexpr int kHeight = kTextHeight + 2 * kBorderY;

  explicit VgaRenderer(const PcFont& font);

  // Brings the pixels up to date; the rectangle holds every pixel that
  // changed (empty when none did).
  PixelRect Render(const VideoMemory& video, BlinkPhase phase);
  // Whether some cell blinks or the cursor shows, so that time alone changes the picture.
  static bool Animated(const VideoMemory& video);
  // The next render draws everything.
  void Invalidate();
  // What the last render changed, row by row: the clock and the marquee
  // apart, not the picture between them.
  const std::vector<PixelRect>& ChangedParts() const { return changedParts_; }

  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
  std::uint32_t PixelAt(int x, int y) const { return pixels_[static_cast<std::size_t>(y * kWidth + x)]; }

 private:
  // What one cell shows; a cell whose look is unchanged is not drawn again.
  struct CellLook {
    std::uint8_t code = 0;
    std::uint8_t foreground = 0;
    std::uint8_t background = 0;
    bool glyphShown = false;
    std::int8_t cursorTop = -1;  // -1: no cursor in this cell
    std::int8_t cursorBottom = -1;
    bool operator==(const CellLook&) const = default;
  };

  static CellLook LookOf(const VideoMemory& video, int cell, BlinkPhase phase);
  void DrawCell(int cell, const CellLook& look);
  void DrawBorder(std::uint32_t colour);

  std::array<Glyph, 256> glyphs_;
  std::vector<std::uint32_t> pixels_;
  std::array<CellLook, VideoMemory::kCells> drawn_{};
  // What the last render was given: the program polls a hundred times a
  // second, and most polls change nothing.
  std::array<Cell, VideoMemory::kCells> lastCells_{};
  static_assert(sizeof(Cell) == 2, "cells are compared as bytes");
  int lastCursorCell_ = -1;
  int lastCursorTop_ = -1;
  int lastCursorBottom_ = -1;
  bool lastCursorVisible_ = false;
  BlinkPhase lastPhase_{};
  int drawnBorder_ = -1;
  std::vector<PixelRect> changedParts_;
  bool everythingStale_ = true;
};

}  // namespace travo
