#include "travo/lists/list_grid.h"

#include <utility>

#include "context/system.h"
#include "graphic/screen_ops.h"
#include "key/read_key.h"

namespace travo {

ListGrid::ListGrid(System& sys, std::function<std::string(int item)> itemText)
    : sys_(sys), itemText_(std::move(itemText)) {}

void ListGrid::DrawPage() {
  if (pageStart + cursorCell > count) {
    if (count == 0) {
      pageStart = 0;
      cursorCell = 0;
    } else {
      pageStart = (count - 1) / kCells * kCells;
      cursorCell = count - 1 - pageStart;
    }
  }
  if (CursorItem() < 1) {
    pageStart = 0;
    cursorCell = 0;
  }
  for (int cell = 0; cell < kCells; ++cell) DrawCell(cell, sys_.colours.menuItemColour);
}

void ListGrid::DrawCell(int cell, ColourAttr colour) {
  std::string text(kCellWidth, ' ');
  int item = pageStart + cell + 1;
  if (item >= 1 && item <= count) {
    text = itemText_(item);
    text.resize(kCellWidth, ' ');
  }
  WriteAt(sys_, colour, CellRow(cell), CellColumn(cell), text);
}

bool ListGrid::Move(const KeyPress& press) {
  const int before = cursorCell;
  switch (press.scan) {
    case key::kHome:
    case key::kEnd:
    case key::kDown:
    case key::kUp:
    case key::kRight:
    case key::kLeft: break;
    default: return false;
  }
  DrawCursor(sys_.colours.menuItemColour);
  bool scrolled = false;
  switch (press.scan) {
    case key::kHome:
      pageStart = 0;
      cursorCell = 0;
      scrolled = true;
      break;
    case key::kEnd:
      cursorCell = count % kCells;
      pageStart = count / kCells * kCells;
      scrolled = true;
      break;
    case key::kDown:
      if (++cursorCell > kCells - 1) {
        pageStart += 16;
        cursorCell = 48;
        scrolled = true;
      }
      break;
    case key::kUp:
      if (--cursorCell < 0) {
        pageStart -= 16;
        cursorCell = 15;
        scrolled = true;
      }
      break;
    case key::kRight:
      cursorCell += 16;
      if (cursorCell > kCells - 1) {
        pageStart += 16;
        cursorCell = before;
        scrolled = true;
      }
      break;
    case key::kLeft:
      cursorCell -= 16;
      if (cursorCell < 0) {
        pageStart -= 16;
        cursorCell = before;
        scrolled = true;
      }
      break;
    default: break;
  }
  if (scrolled) DrawPage();
  return true;
}

}  // namespace travo
