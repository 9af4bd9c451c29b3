#pragma once

#include <array>
#include <cstdint>

namespace travo {

struct Cell {
  std::uint8_t code = 32;
  std::uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// The 80x25 text screen every module draws into. Front ends only present it.
class VideoMemory {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kCells = kRows * kColumns;

  // Cell number n = (row - 1) * 80 + (column - 1); writes outside the screen are dropped.
  void Put(int cellNumber, Cell cell) {
    if (cellNumber >= 0 && cellNumber < kCells) cells_[cellNumber] = cell;
  }
  Cell Get(int cellNumber) const {
    return cellNumber >= 0 && cellNumber < kCells ? cells_[cellNumber] : Cell{};
  }
  Cell At(int row, int column) const { return Get((row - 1) * kColumns + (column - 1)); }
  const std::array<Cell, kCells>& Cells() const { return cells_; }
  std::array<Cell, kCells>& MutableCells() { return cells_; }

  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  int cursorTopLine = 6;
  int cursorBottomLine = 7;
  int currentForeground = 7;  // 0 to 31, 16 and above blinking
  int currentBackground = 0;  // 0 to 7
  int borderColour = 0;
  int videoMode = 3;  // 7 = monochrome adapter
  bool colourEnabled = true;

  bool operator==(const VideoMemory&) const = default;

 private:
  std::array<Cell, kCells> cells_{};
};

}  // namespace travo
