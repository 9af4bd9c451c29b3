#pragma once

#include <string_view>

#include "context/colour_scheme.h"

namespace travo {

struct System;

// Writes `text` into consecutive cells from (row, column) in the low byte of
// `colour`; the cursor and the current colour do not change.
void WriteAt(System& sys, ColourAttr colour, int row, int column, std::string_view text);
// Makes `colour` the current colour of cursor-based output.
void SetColour(System& sys, ColourAttr colour);
// Clears rows 1 to 24 in screenAttr, sets the border, cursor to (1, 1).
void ClearScreen(System& sys);
int ReadCellChar(System& sys, int row, int column);
int ReadVideoMode(System& sys);

// Cursor-based output.
void LocateCursor(System& sys, int row, int column);
void ShowCursor(System& sys, bool visible);
void SetCursorShape(System& sys, int topLine, int bottomLine);
// Writes at the cursor in the current colour; the cursor moves on.
void PrintAtCursor(System& sys, std::string_view text);
// Fills rows 1 to 24 with blanks in the current colour; cursor to (1, 1).
void ClearTextArea(System& sys);

// The attribute byte of the current colour.
int CurrentAttribute(const System& sys);

}  // namespace travo
