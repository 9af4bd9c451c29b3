#include "screen_floor.h"

#include <algorithm>
#include <string>

namespace travo::bench {

namespace {

using Look = ScreenShot::Look;

std::size_t Digits(int n) { return std::to_string(n).size(); }

std::size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

std::string ColourParameter(int colour, bool background) {
  if (colour < 0) return background ? "49" : "39";
  if (colour < 8) return (background ? "4" : "3") + std::to_string(colour);
  if (colour < 16) return (background ? "10" : "9") + std::to_string(colour - 8);
  return (background ? "48;5;" : "38;5;") + std::to_string(colour);
}

// ESC [ parameters m, the parameters separated by semicolons.
std::size_t SgrLength(const std::vector<std::string>& parameters) {
  if (parameters.empty()) return 0;
  std::size_t length = 3 + parameters.size() - 1;
  for (const std::string& parameter : parameters) length += parameter.size();
  return length;
}

// The shortest SGR from `pen` to `look`: the parts that change, or a reset
// and the parts that are not the default.
std::size_t SgrCost(const std::optional<Look>& pen, const Look& look) {
  if (pen && *pen == look) return 0;
  std::vector<std::string> reset = {"0"};
  if (look.foreground >= 0) reset.push_back(ColourParameter(look.foreground, false));
  if (look.background >= 0) reset.push_back(ColourParameter(look.background, true));
  if (look.bold) reset.push_back("1");
  if (look.blink) reset.push_back("5");
  if (!pen) return SgrLength(reset);
  std::vector<std::string> changes;
  if (pen->foreground != look.foreground) changes.push_back(ColourParameter(look.foreground, false));
  if (pen->background != look.background) changes.push_back(ColourParameter(look.background, true));
  if (pen->bold != look.bold) changes.push_back(look.bold ? "1" : "22");
  if (pen->blink != look.blink) changes.push_back(look.blink ? "5" : "25");
  return std::min(SgrLength(changes), SgrLength(reset));
}

// The shortest cursor move an xterm takes: CUP and its short forms, CR, CR LF,
// the relative moves and the absolute column or row.
std::size_t MoveCost(int row, int column, int toRow, int toColumn) {
  if (row == toRow && column == toColumn) return 0;
  const auto relative = [](int n) { return 3 + (n > 1 ? Digits(n) : 0); };
  std::size_t best = 4 + Digits(toRow) + Digits(toColumn);  // ESC [ r ; c H
  if (toColumn == 1) best = std::min(best, toRow == 1 ? 3 : 3 + Digits(toRow));
  if (row == 0) return best;  // from nowhere known: only the moves to a place
  if (row == toRow) {
    best = std::min(best, relative(std::abs(toColumn - column)));
    best = std::min(best, toColumn == 1 ? 3 : 3 + Digits(toColumn));  // ESC [ c G
    if (toColumn == 1) best = std::min<std::size_t>(best, 1);         // CR
    if (toColumn > 1) best = std::min(best, 1 + relative(toColumn - 1));
  }
  if (toRow == row + 1 && toColumn == 1) best = std::min<std::size_t>(best, 2);  // CR LF
  if (column == toColumn) {
    best = std::min(best, relative(std::abs(toRow - row)));
    best = std::min(best, toRow == 1 ? 3 : 3 + Digits(toRow));  // ESC [ r d
  }
  return best;
}

}  // namespace

ScreenShot ScreenShot::Of(const PtyTerminal& terminal) {
  ScreenShot shot;
  shot.rows = 25;
  shot.columns = 80;
  shot.cells.reserve(static_cast<std::size_t>(shot.rows * shot.columns));
  for (int row = 1; row <= shot.rows; ++row) {
    for (int column = 1; column <= shot.columns; ++column) {
      shot.cells.push_back({terminal.Glyph(row, column),
                            {terminal.Foreground(row, column), terminal.Background(row, column),
                             terminal.Bold(row, column), terminal.Blink(row, column)}});
    }
  }
  std::tie(shot.cursorRow, shot.cursorColumn) = terminal.CursorPosition();
  shot.cursorVisible = terminal.CursorVisible();
  return shot;
}

ScreenShot ScreenShot::Blank(int rows, int columns) {
  ScreenShot shot;
  shot.rows = rows;
  shot.columns = columns;
  shot.cells.assign(static_cast<std::size_t>(rows * columns), Cell{});
  shot.cursorRow = 0;
  shot.cursorColumn = 0;
  return shot;
}

std::size_t ScreenFloor::Bytes(const ScreenShot& before, const ScreenShot& after) {
  std::size_t bytes = before.cursorVisible != after.cursorVisible ? 6 : 0;  // ESC [ ? 25 h / l
  int row = before.cursorRow;
  int column = before.cursorColumn;
  bool wrapPending = false;
  const auto cellAt = [&](int r, int c) -> const ScreenShot::Cell& {
    return after.cells[static_cast<std::size_t>((r - 1) * after.columns + (c - 1))];
  };
  for (int r = 1; r <= after.rows; ++r) {
    for (int c = 1; c <= after.columns; ++c) {
      const std::size_t n = static_cast<std::size_t>((r - 1) * after.columns + (c - 1));
      const ScreenShot::Cell& cell = after.cells[n];
      if (n < before.cells.size() && before.cells[n] == cell) continue;
      const bool wrapsThere = wrapPending && r == row + 1 && c == 1;
      if (!wrapsThere && (r != row || c != column)) {
        std::size_t byMove = MoveCost(row, column, r, c) + SgrCost(pen_, cell.look);
        // Rewriting the unchanged cells up to this one, where that is shorter.
        if (r == row && c > column && !wrapPending) {
          std::optional<Look> pen = pen_;
          std::size_t byRewrite = 0;
          for (int g = column; g < c; ++g) {
            byRewrite += SgrCost(pen, cellAt(r, g).look) + Utf8Length(cellAt(r, g).glyph);
            pen = cellAt(r, g).look;
          }
          byRewrite += SgrCost(pen, cell.look);
          if (byRewrite < byMove) {
            pen_ = pen;
            byMove = byRewrite;
          }
        }
        bytes += byMove - SgrCost(pen_, cell.look);
      }
      bytes += SgrCost(pen_, cell.look) + Utf8Length(cell.glyph);
      pen_ = cell.look;
      row = r;
      column = c + 1;
      wrapPending = column > after.columns;
      if (wrapPending) column = after.columns;
    }
  }
  if (after.cursorVisible) bytes += MoveCost(row, column, after.cursorRow, after.cursorColumn);
  return bytes;
}

namespace {

// The length of the escape sequence or control at the start of `bytes` when
// it only sets a mode; 0 when it draws, moves, erases or shows.
std::size_t SetUpPieceLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  if (bytes[0] == '\x0f') return 1;  // SI: the first character set
  if (bytes[0] != '\x1b' || bytes.size() < 2) return 0;
  const char kind = bytes[1];
  if (kind == '=' || kind == '>' || kind == '7') return 2;  // keypad modes; the cursor saved
  if ((kind == '(' || kind == ')') && bytes.size() >= 3) return 3;
  if (kind != '[') return 0;
  std::size_t end = 2;
  while (end < bytes.size() && bytes[end] >= 0x30 && bytes[end] <= 0x3f) ++end;
  while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x2f) ++end;
  if (end >= bytes.size()) return 0;
  const std::string_view parameters = bytes.substr(2, end - 2);
  switch (bytes[end]) {
    case 'h':
    case 'l': {
      // DECTCEM is the cursor's visibility: the screen's own.
      const bool isPrivate = !parameters.empty() && parameters[0] == '?';
      std::string_view rest = parameters.substr(isPrivate ? 1 : 0);
      while (isPrivate && !rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        if (rest.substr(0, semicolon) == "25") return 0;
        rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
      }
      return end + 1;
    }
    case 'r':  // margins
    case 't':  // the window's title saved
    case 'm':  // the pen
      return end + 1;
    default: return 0;
  }
}

}  // namespace

std::size_t TerminalSetUpLength(std::string_view output) {
  std::size_t length = 0;
  while (const std::size_t piece = SetUpPieceLength(output.substr(length))) length += piece;
  return length;
}

std::string Readable(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    if (c == '\x1b') {
      if (!text.empty()) text += ' ';
      text += "ESC";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      text += '^';
      text += static_cast<char>(c + '@');
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace travo::bench
