#pragma once

#include <functional>
#include <string>

#include "context/colour_scheme.h"

namespace travo {

struct System;
class KeyPress;

// A view of `count` items through 64 cells of 16 characters: 4 columns of 16
// rows, filled column by column. Used by the list-file picker, the list
// editor and the user picker.
class ListGrid {
 public:
  static constexpr int kCells = 64;
  static constexpr int kCellWidth = 16;

  // `itemText` gives the text of item 1 to `count`; it is cut or padded to 16.
  // The system must outlive the grid.
  ListGrid(System& sys, std::function<std::string(int item)> itemText);

  static int CellRow(int cell) { return cell % 16 + 4; }
  static int CellColumn(int cell) { return cell / 16 * 18 + 5; }

  int CursorItem() const { return pageStart + cursorCell + 1; }

  // Brings a cursor that stands past the list back onto it, then draws all
  // 64 cells in menuItemColour.
  void DrawPage();
  void DrawCell(int cell, ColourAttr colour);
  void DrawCursor(ColourAttr colour) { DrawCell(cursorCell, colour); }
  // Home, End and the four arrows; false (and nothing drawn) for any other key.
  bool Move(const KeyPress& press);

  int pageStart = 0;   // items before the first cell: 0 or a multiple of 16
  int cursorCell = 0;  // 0 to 63
  int count = 0;

 private:
  System& sys_;
  std::function<std::string(int item)> itemText_;
};

}  // namespace travo
