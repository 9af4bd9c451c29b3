#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/colour_mapping.h"
#include "platform/terminal/cursor_shape.h"

namespace travo {

// The terminfo strings the writer uses, padding removed; empty when absent.
struct TerminalStrings {
  std::string moveTo;  // cup
  std::string clear;   // clear
  std::string plain;   // sgr0
  std::string bold;
  std::string blink;
  std::string reverse;            // rev
  std::string underline;          // smul
  std::string foreground;         // setaf
  std::string background;         // setab
  std::string hideCursor;         // civis
  std::string normalCursor;       // cnorm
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
  explicit CellWriter(TerminalStrings strings) : strings_(std::move(strings)) {}

  // After a stop or anything else that may have touched the terminal.
  void Forget();
  void Clear();
  // 0-based; the bottom row of an 80x25 terminal is row 24.
  void Put(int row, int column, const TerminalLook& look, char32_t glyph, bool lastCell);
  void PutPlainText(int row, int column, std::string_view text);
  void MoveCursor(int row, int column);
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

  TerminalStrings strings_;
  std::string out_;
  int row_ = -1;  // where the terminal's cursor is; -1 when not known
  int column_ = -1;
  std::optional<TerminalLook> look_;
  int cursorMode_ = -1;
  std::optional<CursorShape> cursorShape_;
};

}  // namespace travo
