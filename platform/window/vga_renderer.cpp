#include "platform/window/vga_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace travo {
namespace {

constexpr double kFrameRate = 70;
constexpr int kCharacterBlinkFrames = 16;
constexpr int kCursorBlinkFrames = 8;

std::uint32_t Opaque(std::uint32_t rgb) { return 0xFF000000u | rgb; }

long long FrameAt(double seconds) { return static_cast<long long>(std::floor(seconds * kFrameRate)); }

// Line-drawing codes reach into the ninth column so frames join up.
bool RepeatsEighthColumn(std::uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

}  // namespace

BlinkPhase BlinkPhaseAt(double seconds) {
  const long long frame = FrameAt(seconds);
  return {(frame / kCharacterBlinkFrames) % 2 == 0, (frame / kCursorBlinkFrames) % 2 == 0};
}

double NextBlinkChange(double seconds) {
  // The character phase changes only where the cursor phase does too.
  const long long next = (FrameAt(seconds) / kCursorBlinkFrames + 1) * kCursorBlinkFrames;
  return static_cast<double>(next) / kFrameRate;
}

VgaRenderer::VgaRenderer(const PcFont& font)
    : glyphs_(font.glyphs), pixels_(static_cast<std::size_t>(kWidth * kHeight), Opaque(0)) {}

void VgaRenderer::Invalidate() { everythingStale_ = true; }

bool VgaRenderer::Animated(const VideoMemory& video) {
  if (video.cursorVisible) return true;
  return std::any_of(video.Cells().begin(), video.Cells().end(),
                     [](const Cell& cell) { return (cell.attr & 0x80) != 0; });
}

VgaRenderer::CellLook VgaRenderer::LookOf(const VideoMemory& video, int cell, BlinkPhase phase) {
  const Cell content = video.Get(cell);
  CellLook look;
  look.code = content.code;
  look.foreground = content.attr & 0x0F;
  look.background = (content.attr >> 4) & 0x07;
  look.glyphShown = (content.attr & 0x80) == 0 || phase.charactersShown;
  const int cursorCell = (video.cursorRow - 1) * VideoMemory::kColumns + (video.cursorColumn - 1);
  const int top = std::clamp(video.cursorTopLine, 0, kCellHeight - 1);
  const int bottom = std::clamp(video.cursorBottomLine, 0, kCellHeight - 1);
  // As on the VGA, a start line below the end line shows no cursor.
  if (video.cursorVisible && phase.cursorShown && cell == cursorCell && top <= bottom) {
    look.cursorTop = static_cast<std::int8_t>(top);
    look.cursorBottom = static_cast<std::int8_t>(bottom);
  }
  return look;
}

void VgaRenderer::DrawCell(int cell, const CellLook& look) {
  const int left = kBorderX + (cell % VideoMemory::kColumns) * kCellWidth;
  const int top = kBorderY + (cell / VideoMemory::kColumns) * kCellHeight;
  const std::uint32_t foreground = Opaque(kVgaPalette[look.foreground]);
  const std::uint32_t background = Opaque(kVgaPalette[look.background]);
  const Glyph& glyph = glyphs_[look.code];
  for (int line = 0; line < kCellHeight; ++line) {
    std::uint32_t* row = &pixels_[static_cast<std::size_t>((top + line) * kWidth + left)];
    const bool cursorLine = line >= look.cursorTop && line <= look.cursorBottom;
    const unsigned bits = look.glyphShown ? glyph[static_cast<std::size_t>(line)] : 0u;
    for (int x = 0; x < 8; ++x) {
      row[x] = cursorLine || (bits & (0x80u >> x)) != 0 ? foreground : background;
    }
    const bool ninthSet = RepeatsEighthColumn(look.code) && (bits & 0x01u) != 0;
    row[8] = cursorLine || ninthSet ? foreground : background;
  }
}

void VgaRenderer::DrawBorder(std::uint32_t colour) {
  for (int y = 0; y < kHeight; ++y) {
    std::uint32_t* row = &pixels_[static_cast<std::size_t>(y * kWidth)];
    if (y < kBorderY || y >= kBorderY + kTextHeight) {
      std::fill(row, row + kWidth, colour);
    } else {
      std::fill(row, row + kBorderX, colour);
      std::fill(row + kBorderX + kTextWidth, row + kWidth, colour);
    }
  }
}

PixelRect VgaRenderer::Render(const VideoMemory& video, BlinkPhase phase) {
  const int cursorCell = (video.cursorRow - 1) * VideoMemory::kColumns + (video.cursorColumn - 1);
  const bool same = !everythingStale_ && (video.borderColour & 0x0F) == drawnBorder_ &&
                    phase.charactersShown == lastPhase_.charactersShown &&
                    phase.cursorShown == lastPhase_.cursorShown &&
                    video.cursorVisible == lastCursorVisible_ && cursorCell == lastCursorCell_ &&
                    video.cursorTopLine == lastCursorTop_ && video.cursorBottomLine == lastCursorBottom_ &&
                    std::memcmp(video.Cells().data(), lastCells_.data(), sizeof lastCells_) == 0;
  changedParts_.clear();
  if (same) return {};
  lastCells_ = video.Cells();
  lastPhase_ = phase;
  lastCursorVisible_ = video.cursorVisible;
  lastCursorCell_ = cursorCell;
  lastCursorTop_ = video.cursorTopLine;
  lastCursorBottom_ = video.cursorBottomLine;

  int left = kWidth;
  int top = kHeight;
  int right = -1;
  int bottom = -1;
  const int border = video.borderColour & 0x0F;
  if (everythingStale_ || border != drawnBorder_) {
    DrawBorder(Opaque(kVgaPalette[static_cast<std::size_t>(border)]));
    drawnBorder_ = border;
    left = 0;
    top = 0;
    right = kWidth - 1;
    bottom = kHeight - 1;
  }
  const bool whole = right >= 0;
  for (int row = 0; row < VideoMemory::kRows; ++row) {
    int rowLeft = kWidth;
    int rowRight = -1;
    for (int column = 0; column < VideoMemory::kColumns; ++column) {
      const int cell = row * VideoMemory::kColumns + column;
      const CellLook look = LookOf(video, cell, phase);
      if (!everythingStale_ && look == drawn_[static_cast<std::size_t>(cell)]) continue;
      DrawCell(cell, look);
      drawn_[static_cast<std::size_t>(cell)] = look;
      const int x = kBorderX + column * kCellWidth;
      rowLeft = std::min(rowLeft, x);
      rowRight = std::max(rowRight, x + kCellWidth - 1);
    }
    if (rowRight < 0) continue;
    const int y = kBorderY + row * kCellHeight;
    left = std::min(left, rowLeft);
    top = std::min(top, y);
    right = std::max(right, rowRight);
    bottom = std::max(bottom, y + kCellHeight - 1);
    if (whole) continue;
    PixelRect part{rowLeft, y, rowRight - rowLeft + 1, kCellHeight};
    // Rows that change across the same columns go together.
    if (!changedParts_.empty() && changedParts_.back().x == part.x &&
        changedParts_.back().width == part.width &&
        changedParts_.back().y + changedParts_.back().height == y) {
      changedParts_.back().height += kCellHeight;
    } else {
      changedParts_.push_back(part);
    }
  }
  everythingStale_ = false;
  if (right < 0) return {};
  const PixelRect changed{left, top, right - left + 1, bottom - top + 1};
  if (whole) changedParts_.assign(1, changed);
  return changed;
}

}  // namespace travo
