#pragma once

#include <string_view>

#include "context/canvas.h"

namespace travo {

// Writes `text` into consecutive cells from (row, column) in the low byte of
// `colour`; the cursor and the current colour do not change.
void WriteAt(Canvas canvas, ColourAttr colour, int row, int column, std::string_view text);
// Makes `colour` the current colour of cursor-based output.
void SetColour(Canvas canvas, ColourAttr colour);
// Clears rows 1 to 24 in screenAttr, sets the border, cursor to (1, 1).
void ClearScreen(Canvas canvas);
int ReadCellChar(Canvas canvas, int row, int column);
int ReadVideoMode(Canvas canvas);

// Cursor-based output.
void LocateCursor(Canvas canvas, int row, int column);
void ShowCursor(Canvas canvas, bool visible);
void SetCursorShape(Canvas canvas, int topLine, int bottomLine);
// Writes at the cursor in the current colour; the cursor moves on.
void PrintAtCursor(Canvas canvas, std::string_view text);
// Fills rows 1 to 24 with blanks in the current colour; cursor to (1, 1).
void ClearTextArea(Canvas canvas);

// The attribute byte of the current colour.
int CurrentAttribute(Canvas canvas);

}  // namespace travo
