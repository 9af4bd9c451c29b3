#include "key/edit_cell.h"

#include "context/system.h"
#include "graphic/screen_ops.h"
#include "key/read_key.h"
#include "sub1/text_edit.h"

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

CellEdit EditCell(System& sys, std::string& text, int firstColumn, int row, int rightLimit, bool keepCase,
                  std::string_view exitKeys, WindowSlot slot) {
  CellEditor editor(sys, text, firstColumn, row, rightLimit);
  CellEdit result;
  while (true) {
    KeyPress press = ReadKey(sys, {.keepCase = keepCase}, slot);
    SetColour(sys, sys.colours.dataColour[slot]);
    const int x = sys.video.cursorColumn;
    const int offset = x - firstColumn;
    const int a = press.ascii;
    const int c = press.scan;
    bool typeIt = false;

    if (a != 0 && exitKeys.find(static_cast<char>(a)) != std::string_view::npos) {
      return {CellExit::kExitKey, a, result.changed};
    }
    if (a == key::kEnter) {
      return {CellExit::kNext, 0, result.changed};
    }
    if (a >= 32 && a <= 125) {
      typeIt = true;
    } else if (c == key::kAltEsc) {
      return {CellExit::kCancel, 0, result.changed};
    } else if (c == key::kDown || a == key::kCtrlMinus) {
      return {CellExit::kNext, 0, result.changed};
    } else if (c == key::kHome || c == key::kEnd || c == key::kPgUp || c == key::kPgDn) {
      return {CellExit::kCursorPad, c, result.changed};
    } else if (a == key::kCtrlL) {
      return {CellExit::kCancel, 0, result.changed};
    } else if (c == key::kUp || a == key::kCtrl6) {
      return {CellExit::kUp, 0, result.changed};
    } else if (c == key::kIns || a == key::kCtrlR) {
      InsertText(text, offset, " ");
      result.changed = true;
      editor.Rewrite(x);
    } else if (c == key::kDel || a == key::kCtrlBackspace) {
      DeleteChar(text, offset);
      result.changed = true;
      editor.Rewrite(x);
    } else if (c == key::kRight || a == key::kCtrlRightBracket) {
      editor.MoveTo(x + 1);
      if (x + 1 >= rightLimit) {
        return {CellExit::kNext, 0, result.changed};
      }
    } else if (c == key::kLeft || a == key::kBackspace || a == key::kCtrlBackslash) {
      editor.MoveTo(x - 1);
      if (x - 1 <= firstColumn - 1) {
        return {CellExit::kLeftEdge, 0, result.changed};
      }
    } else if (c == key::kLackingCharacter) {
      // A character the code page lacks: refused, as the line entry refuses it.
      sys.speaker.Beep();
    } else if (c != 0) {
      // Other extended keys do nothing in a cell.
    } else if (x >= rightLimit) {
      return {CellExit::kNext, 0, result.changed};
    } else if (a >= 14) {
      typeIt = true;
    }

    if (typeIt) {
      result.changed = true;
      if (editor.Type(a)) {
        return {CellExit::kNext, 0, result.changed};
      }
    }
  }
}

}  // namespace travo
