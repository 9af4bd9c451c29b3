#include "graphic/screen_ops.h"

#include <algorithm>

namespace travo {

void WriteAt(Canvas canvas, ColourAttr colour, int row, int column, std::string_view text) {
  auto attr = static_cast<std::uint8_t>(colour & 0xFF);
  int cell = (row - 1) * VideoMemory::kColumns + (column - 1);
  for (char c : text) canvas.video.Put(cell++, Cell{static_cast<std::uint8_t>(c), attr});
}

void SetColour(Canvas canvas, ColourAttr colour) {
  int value = colour & 0xFF;
  canvas.video.currentForeground = value % 16 + (value > 127 ? 16 : 0);
  canvas.video.currentBackground = (value % 128) / 16;
}

int CurrentAttribute(Canvas canvas) {
  const VideoMemory& v = canvas.video;
  return static_cast<std::uint8_t>(MakeAttr(v.currentForeground, v.currentBackground));
}

void ClearTextArea(Canvas canvas) {
  auto attr = static_cast<std::uint8_t>(CurrentAttribute(canvas));
  for (int cell = 0; cell < 24 * VideoMemory::kColumns; ++cell) canvas.video.Put(cell, Cell{32, attr});
  LocateCursor(canvas, 1, 1);
}

void ClearScreen(Canvas canvas) {
  SetColour(canvas, canvas.colours.screenAttr);
  canvas.video.borderColour = canvas.colours.backgroundColour & 15;
  ClearTextArea(canvas);
}

int ReadCellChar(Canvas canvas, int row, int column) { return canvas.video.At(row, column).code; }

int ReadVideoMode(Canvas canvas) { return canvas.video.videoMode; }

void LocateCursor(Canvas canvas, int row, int column) {
  canvas.video.cursorRow = std::clamp(row, 1, VideoMemory::kRows);
  canvas.video.cursorColumn = std::clamp(column, 1, VideoMemory::kColumns);
}

void ShowCursor(Canvas canvas, bool visible) { canvas.video.cursorVisible = visible; }

void SetCursorShape(Canvas canvas, int topLine, int bottomLine) {
  canvas.video.cursorTopLine = topLine;
  canvas.video.cursorBottomLine = bottomLine;
}

namespace {

void ScrollTextArea(Canvas canvas) {
  auto& cells = canvas.video.MutableCells();
  std::copy(cells.begin() + VideoMemory::kColumns, cells.begin() + 24 * VideoMemory::kColumns, cells.begin());
  auto attr = static_cast<std::uint8_t>(CurrentAttribute(canvas));
  std::fill(cells.begin() + 23 * VideoMemory::kColumns, cells.begin() + 24 * VideoMemory::kColumns,
            Cell{32, attr});
}

}  // namespace

void PrintAtCursor(Canvas canvas, std::string_view text) {
  auto attr = static_cast<std::uint8_t>(CurrentAttribute(canvas));
  VideoMemory& v = canvas.video;
  for (char c : text) {
    v.Put((v.cursorRow - 1) * VideoMemory::kColumns + (v.cursorColumn - 1),
          Cell{static_cast<std::uint8_t>(c), attr});
    if (v.cursorColumn < VideoMemory::kColumns) {
      ++v.cursorColumn;
    } else if (v.cursorRow < 24) {
      v.cursorColumn = 1;
      ++v.cursorRow;
    } else if (v.cursorRow == 24) {
      ScrollTextArea(canvas);
      v.cursorColumn = 1;
    }
  }
}

}  // namespace travo
