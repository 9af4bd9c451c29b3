#include "key/edit_cell.h"

#include "graphic/screen_ops.h"
#include "key/read_key.h"
#include "sub1/text_edit.h"
#include "context/system.h"

namespace travo {

namespace {

class CellEditor {
 public:
  CellEditor(System& sys, std::string& text, int firstColumn, int row, int rightLimit)
      : sys_(sys), text_(text), first_(firstColumn), row_(row), limit_(rightLimit) {}

  // True when the character filled the field.
  bool Type(int code) {
    PrintAtCursor(sys_, std::string(1, static_cast<char>(code)));
    PutChar(text_, sys_.video.cursorColumn - first_ - 1, static_cast<char>(code));
    return sys_.video.cursorColumn >= limit_;
  }

  void Rewrite(int column) {
    LocateCursor(sys_, row_, first_);
    PrintAtCursor(sys_, text_);
    LocateCursor(sys_, row_, column);
  }

  void MoveTo(int column) { LocateCursor(sys_, row_, column); }

 private:
  System& sys_;
  std::string& text_;
  int first_;
  int row_;
  int limit_;
};

}  // namespace

void EditCell(System& sys, std::string& text, int firstColumn, int row, int rightLimit, std::int16_t keepCase,
              std::string_view exitKeys, std::int16_t slot, std::int16_t& exitCode, std::int16_t& changed) {
  CellEditor editor(sys, text, firstColumn, row, rightLimit);
  changed = 0;
  while (true) {
    KeyPress press = ReadKey(sys, {.keepCase = keepCase}, slot);
    SetColour(sys, sys.colours.dataColour[SlotIndex(slot)]);
    const int x = sys.video.cursorColumn;
    const int offset = x - firstColumn;
    const int a = press.ascii;
    const int c = press.scan;
    bool typeIt = false;

    if (a != 0 && exitKeys.find(static_cast<char>(a)) != std::string_view::npos) {
      exitCode = static_cast<std::int16_t>(a);
      return;
    }
    if (a == key::kEnter) {
      exitCode = 0;
      return;
    }
    if (a >= 32 && a <= 125) {
      typeIt = true;
    } else if (c == 1) {
      exitCode = 1;
      return;
    } else if (c == key::kDown || a == 31) {
      exitCode = 0;
      return;
    } else if (c == key::kHome || c == key::kEnd || c == key::kPgUp || c == key::kPgDn) {
      exitCode = static_cast<std::int16_t>(c);
      return;
    } else if (a == 12) {
      exitCode = 1;
      return;
    } else if (c == key::kUp || a == 30) {
      exitCode = 2;
      return;
    } else if (c == key::kIns || a == 18) {
      InsertText(text, offset, " ");
      changed = 1;
      editor.Rewrite(x);
    } else if (c == key::kDel || a == 127) {
      DeleteChar(text, offset);
      changed = 1;
      editor.Rewrite(x);
    } else if (c == key::kRight || a == 29) {
      editor.MoveTo(x + 1);
      if (x + 1 >= rightLimit) {
        exitCode = 0;
        return;
      }
    } else if (c == key::kLeft || a == key::kBackspace || a == 28) {
      editor.MoveTo(x - 1);
      if (x - 1 <= firstColumn - 1) {
        exitCode = 3;
        return;
      }
    } else if (c != 0) {
      // Other extended keys do nothing in a cell.
    } else if (x >= rightLimit) {
      exitCode = 0;
      return;
    } else if (a >= 14) {
      typeIt = true;
    }

    if (typeIt) {
      changed = 1;
      if (editor.Type(a)) {
        exitCode = 0;
        return;
      }
    }
  }
}

}  // namespace travo
