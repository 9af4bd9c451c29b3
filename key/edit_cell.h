#pragma once

#include <string>
#include <string_view>

#include "context/window_slot.h"

namespace travo {

struct System;

// How the edit of a cell ended.
enum class CellExit {
  kNext,       // Enter, Down, or past the field's right end (also by typing its last column)
  kCancel,     // Ctrl-L or Alt-Esc
  kUp,         // Up
  kLeftEdge,   // moved before the field's first column
  kCursorPad,  // Home, End, PgUp or PgDn; `key` is the scan code
  kExitKey,    // one of the caller's exit keys; `key` is its character code
};

struct CellEdit {
  CellExit exit = CellExit::kNext;
  int key = 0;
  bool changed = false;  // a character was typed, inserted or deleted
};

// Edits one grid cell in place: typing overwrites, Ins opens a blank, Del
// closes a gap, the arrows move inside the field. The field is the columns
// `firstColumn` to `rightLimit` - 1 of `row`; the text cursor must stand in it.
CellEdit EditCell(System& sys, std::string& text, int firstColumn, int row, int rightLimit, bool keepCase,
                  std::string_view exitKeys, WindowSlot slot);

}  // namespace travo
