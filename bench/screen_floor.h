#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty_terminal.h"

namespace travo::bench {

// What an xterm shows: each cell's character and look, and the cursor.
struct ScreenShot {
  struct Look {
    int foreground = -1;  // palette index, -1 the terminal's default
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool operator==(const Look&) const = default;
  };
  struct Cell {
    char32_t glyph = U' ';
    Look look;
    bool operator==(const Cell&) const = default;
  };
  int rows = 0;
  int columns = 0;
  std::vector<Cell> cells;
  int cursorRow = 1;  // 1-based; 0 where it is not known
  int cursorColumn = 1;
  bool cursorVisible = true;

  static ScreenShot Of(const PtyTerminal& terminal);
  // Blank, in the terminal's default colours, as a new screen is, with the
  // cursor wherever the shell left it.
  static ScreenShot Blank(int rows, int columns);
  bool operator==(const ScreenShot&) const = default;
};

// The fewest bytes an xterm needs to go from one screen to the next, writing
// only cells: each changed cell's UTF-8, the shortest SGR between looks, and
// between changes the shorter of the shortest cursor move and rewriting the
// unchanged cells in between; the cursor's visibility and its final place
// when it is shown. The pen (the look last written) carries over from one
// update to the next; nothing when it is not known yet.
class ScreenFloor {
 public:
  std::size_t Bytes(const ScreenShot& before, const ScreenShot& after);

 private:
  std::optional<ScreenShot::Look> pen_;
};

// How many bytes at the start of `output` only set the terminal up before
// anything is drawn: the alternate screen, the title saved, keypad and
// cursor-key modes, margins, insert mode, character set, the pen. They end
// at the first glyph, move, erase or change of the cursor's visibility.
std::size_t TerminalSetUpLength(std::string_view output);

// `bytes` for a reader: ESC as "ESC", other controls as ^X, a space between
// escape sequences.
std::string Readable(std::string_view bytes);

}  // namespace travo::bench
