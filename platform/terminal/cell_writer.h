#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/colour_mapping.h"
#include "platform/terminal/cursor_shape.h"

namespace travo {

// The terminfo strings the writer uses, padding removed; empty when absent.
struct TerminalStrings {
  std::string moveTo;  // cup
  // Shorter moves along a row, where the terminal has them.
  std::string carriageReturn;  // cr
  std::string right;           // cuf
  std::string rightOne;        // cuf1
  std::string toColumn;        // hpa
  std::string clear;           // clear
  std::string plain;           // sgr0
  std::string home;            // home
  std::string bold;
  std::string blink;
  std::string reverse;        // rev
  std::string underline;      // smul
  std::string exitUnderline;  // rmul
  std::string foreground;     // setaf
  std::string background;     // setab
  std::string hideCursor;     // civis
  std::string normalCursor;   // cnorm
  // The show half of DECTCEM, where civis is its hide half and nothing
  // more: a cursor hidden so comes back as it was with this alone.
  std::string showCursor;
  std::string veryVisibleCursor;  // cvvis, empty where it is no different
  std::string marginsOff;         // rmam
  std::string marginsOn;          // smam
  bool autoMargin = false;        // am
  bool lateWrap = false;          // xenl
  bool colour = false;            // foreground and background are usable
  // What sets each CursorShape, and what gives the user's shape back; all
  // empty where the terminal is not known to take a shape.
  std::array<std::string, 5> cursorShapes;
  std::string cursorShapeReset;

  // The strings of the terminal curses has set up.
  static TerminalStrings OfCurrentTerminal();
};

// Turns cell writes into the bytes of one terminal, sending no attribute or
// cursor move that the terminal already has. It writes every cell it is
// given and nothing else: no scrolling, no line moves, so a cell that did not
// change costs nothing and one that did costs about its own bytes.
class CellWriter {
 public:
  explicit CellWriter(TerminalStrings strings);

  // After a stop or anything else that may have touched the terminal.
  void Forget();
  // The terminal's columns; only a terminal exactly 80 wide wraps the
  // screen's rows into each other.
  void SetWidth(int columns) { width_ = columns; }
  void Clear();
  // 0-based; the bottom row of an 80x25 terminal is row 24.
  void Put(int row, int column, const TerminalLook& look, char32_t glyph, bool lastCell);
  // False where the bottom right cell is never written: the terminal would
  // scroll after it and cannot be told not to.
  bool WritesLastCell() const {
    return !strings_.autoMargin || strings_.lateWrap || !strings_.marginsOff.empty();
  }
  void PutPlainText(int row, int column, std::string_view text);
  void MoveCursor(int row, int column);
  // The bytes MoveCursor would send; 0 when the cursor is there.
  std::size_t MoveBytes(int row, int column) const;
  // Where the cursor is on `row`; nothing when it is elsewhere or not known.
  std::optional<int> ColumnOn(int row) const;
  // Whether a cell in `look` would go out without an attribute change.
  bool LookIs(const TerminalLook& look) const { return look_ && *look_ == look; }
  // 0 hidden, 1 normal, 2 very visible.
  void SetCursorMode(int mode);
  // For a visible cursor; sent again after each change of the mode, which
  // on some terminals sets the shape or its blinking too.
  void SetCursorShape(CursorShape shape);
  void ResetCursorShape();
  std::string_view CursorShapeReset() const { return strings_.cursorShapeReset; }
  // Everything written since the last call.
  std::string Take();

 private:
  void SetLook(const TerminalLook& look);
  // What shows the cursor in `mode` from any state.
  std::string ShowingBytes(int mode) const;
  // sgr0, or only its SGR once the rest has gone out.
  std::string_view Plain() const;
  // The strings that turn attributes on and off from `from` to `to`; false
  // where one of them can be turned off only by a reset.
  bool AttributesFrom(const TerminalLook& from, const TerminalLook& to,
                      std::vector<std::string>& pieces) const;
  std::string MoveBytesTo(int row, int column) const;

  TerminalStrings strings_;
  std::string plainSgr_;  // sgr0's SGRs alone
  std::string out_;
  int row_ = -1;  // where the terminal's cursor is; -1 when not known
  int column_ = -1;
  int width_ = 0;
  int wrapsToRow_ = -1;  // where the next character goes when it wraps; -1 none
  std::optional<TerminalLook> look_;
  int cursorMode_ = -1;
  // The visible mode the cursor had before it was last hidden; -1 when not
  // known, or when hiding it may have changed more than its visibility.
  int modeBeforeHiding_ = -1;
  std::optional<CursorShape> cursorShape_;
  // Whether sgr0's parts other than SGR (xterm's "ESC ( B", the character
  // set) have gone out since the terminal was last known: they stay set.
  bool plainSetUp_ = false;
};

}  // namespace travo
