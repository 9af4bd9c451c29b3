#include "graphic/screen_ops.h"

#include <algorithm>

#include "context/system.h"

namespace travo {

void WriteAt(System& sys, ColourAttr colour, int row, int column, std::string_view text) {
  auto attr = static_cast<std::uint8_t>(colour & 0xFF);
  int cell = (row - 1) * VideoMemory::kColumns + (column - 1);
  for (char c : text) sys.video.Put(cell++, Cell{static_cast<std::uint8_t>(c), attr});
}

void SetColour(System& sys, ColourAttr colour) {
  int value = colour & 0xFF;
  sys.video.currentForeground = value % 16 + (value > 127 ? 16 : 0);
  sys.video.currentBackground = (value % 128) / 16;
}

int CurrentAttribute(const System& sys) {
  const VideoMemory& v = sys.video;
  return static_cast<std::uint8_t>(MakeAttr(v.currentForeground, v.currentBackground));
}

void ClearTextArea(System& sys) {
  auto attr = static_cast<std::uint8_t>(CurrentAttribute(sys));
  for (int cell = 0; cell < 24 * VideoMemory::kColumns; ++cell) sys.video.Put(cell, Cell{32, attr});
  LocateCursor(sys, 1, 1);
}

void ClearScreen(System& sys) {
  SetColour(sys, sys.colours.screenAttr);
  sys.video.borderColour = sys.colours.backgroundColour & 15;
  ClearTextArea(sys);
}

int ReadCellChar(System& sys, int row, int column) { return sys.video.At(row, column).code; }

int ReadVideoMode(System& sys) { return sys.video.videoMode; }

void LocateCursor(System& sys, int row, int column) {
  sys.video.cursorRow = std::clamp(row, 1, VideoMemory::kRows);
  sys.video.cursorColumn = std::clamp(column, 1, VideoMemory::kColumns);
}

void ShowCursor(System& sys, bool visible) { sys.video.cursorVisible = visible; }

void SetCursorShape(System& sys, int topLine, int bottomLine) {
  sys.video.cursorTopLine = topLine;
  sys.video.cursorBottomLine = bottomLine;
}

namespace {

void ScrollTextArea(System& sys) {
  auto& cells = sys.video.MutableCells();
  std::copy(cells.begin() + VideoMemory::kColumns, cells.begin() + 24 * VideoMemory::kColumns, cells.begin());
  auto attr = static_cast<std::uint8_t>(CurrentAttribute(sys));
  std::fill(cells.begin() + 23 * VideoMemory::kColumns, cells.begin() + 24 * VideoMemory::kColumns,
            Cell{32, attr});
}

}  // namespace

void PrintAtCursor(System& sys, std::string_view text) {
  auto attr = static_cast<std::uint8_t>(CurrentAttribute(sys));
  VideoMemory& v = sys.video;
  for (char c : text) {
    v.Put((v.cursorRow - 1) * VideoMemory::kColumns + (v.cursorColumn - 1),
          Cell{static_cast<std::uint8_t>(c), attr});
    if (v.cursorColumn < VideoMemory::kColumns) {
      ++v.cursorColumn;
    } else if (v.cursorRow < 24) {
      v.cursorColumn = 1;
      ++v.cursorRow;
    } else if (v.cursorRow == 24) {
      ScrollTextArea(sys);
      v.cursorColumn = 1;
    }
  }
}

}  // namespace travo
