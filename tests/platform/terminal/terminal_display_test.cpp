#include "platform/terminal/terminal_display.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <vterm.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <regex>
#include <vector>

#include "platform/terminal/cursor_shape.h"
#include "platform/terminal/terminal_front_end.h"
#include "support/redirected_terminal.h"

namespace travo {
namespace {

struct SeenCell {
  char32_t glyph = 0;
  int foreground = -1;
  int background = -1;
  bool blink = false;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
};

SeenCell Seen(const RedirectedTerminal& terminal, int row, int column) {
  VTermScreenCell cell{};
  terminal.CellAt(row, column, cell);
  SeenCell seen;
  seen.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  if (VTERM_COLOR_IS_INDEXED(&cell.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) {
    seen.foreground = cell.fg.indexed.idx;
  }
  if (VTERM_COLOR_IS_INDEXED(&cell.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) {
    seen.background = cell.bg.indexed.idx;
  }
  seen.blink = cell.attrs.blink != 0;
  seen.bold = cell.attrs.bold != 0;
  seen.reverse = cell.attrs.reverse != 0;
  seen.underline = cell.attrs.underline != 0;
  return seen;
}

void Put(VideoMemory& video, int row, int column, int code, int attribute) {
  // Turns a position counted from 1 into a cell number counted from 0: row 25, column 80 becomes
  // 24 * 80 + 79 = 1999, the last cell of the screen.
  video.Put((row - 1) * 80 + (column - 1),
            Cell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(attribute)});
}

// Opens a display on a terminal of `type`, the program's output sent to it,
// and hands both to `use`; the test checks after, when the output is the
// test's again. False when either cannot be opened, `problem` saying why.
template <class Use>
bool OnTerminal(const char* type, const CodePage& page, std::string& problem, Use use) {
  RedirectedTerminal terminal(type);
  if (!terminal.ok()) {
    problem = std::string("no pseudo-terminal for ") + type;
    return false;
  }
  auto display = TerminalDisplay::Open(page, problem);
  if (display == nullptr) return false;
  use(*display, terminal);
  return true;
}

TEST(TerminalDisplayTest, CellsShowAsGlyphsInTheirColours) {
  const CodePage page = MakeDefaultCodePage();
  SeenCell escape, zero, shade, blinking, corner, blackOnGrey;
  std::string problem;
  bool opened = false;
  ColourDepth depth = ColourDepth::kMonochrome;
  opened = OnTerminal("xterm-256color", page, problem,
                      [&](TerminalDisplay& display, RedirectedTerminal& terminal) {
                        depth = display.Depth();
                        VideoMemory video;
                        Put(video, 1, 1, 27, 0x1E);  // yellow on blue
                        Put(video, 1, 2, 0, 0x1E);
                        Put(video, 1, 3, 176, 0x36);  // brown on cyan
                        Put(video, 1, 4, 'A', 0xCF);  // blinking white on red
                        Put(video, 25, 80, 'Z', 0x4F);
                        Put(video, 12, 40, 'k', 0x70);
                        display.Present(video);
                        terminal.Drain();
                        escape = Seen(terminal, 1, 1);
                        zero = Seen(terminal, 1, 2);
                        shade = Seen(terminal, 1, 3);
                        blinking = Seen(terminal, 1, 4);
                        corner = Seen(terminal, 25, 80);
                        blackOnGrey = Seen(terminal, 12, 40);
                      });
  ASSERT_TRUE(opened) << problem;
  EXPECT_EQ(depth, ColourDepth::kSixteenColours);
  EXPECT_EQ(escape.glyph, U'←');
  EXPECT_EQ(escape.foreground, 11);
  EXPECT_EQ(escape.background, 4);
  EXPECT_EQ(zero.glyph, U' ');
  EXPECT_EQ(zero.background, 4);
  EXPECT_EQ(shade.glyph, U'░');
  EXPECT_EQ(shade.foreground, 3);
  EXPECT_EQ(shade.background, 6);
  EXPECT_EQ(blinking.glyph, U'A');
  EXPECT_TRUE(blinking.blink);
  EXPECT_EQ(blinking.foreground, 15);
  EXPECT_EQ(blinking.background, 1);
  EXPECT_EQ(corner.glyph, U'Z');
  EXPECT_EQ(blackOnGrey.foreground, 0);
  EXPECT_EQ(blackOnGrey.background, 7);
  EXPECT_FALSE(blinking.bold);
}

TEST(TerminalDisplayTest, OnlyWhatChangedIsSent) {
  const CodePage page = MakeDefaultCodePage();
  std::string problem;
  std::string full, unchanged, oneCell, cursorOnly;
  SeenCell changed;
  std::pair<int, int> cursor;
  bool opened = false;
  opened = OnTerminal("xterm-256color", page, problem,
                      [&](TerminalDisplay& display, RedirectedTerminal& terminal) {
                        VideoMemory video;
                        for (int n = 0; n < VideoMemory::kCells; ++n) video.Put(n, Cell{'.', 0x17});
                        display.Present(video);
                        full = terminal.Drain();
                        display.Present(video);
                        unchanged = terminal.Drain();
                        Put(video, 10, 10, 'X', 0x1E);
                        display.Present(video);
                        oneCell = terminal.Drain();
                        changed = Seen(terminal, 10, 10);
                        video.cursorVisible = true;
                        video.cursorRow = 20;
                        video.cursorColumn = 5;
                        display.Present(video);
                        cursorOnly = terminal.Drain();
                        cursor = terminal.Cursor();
                      });
  ASSERT_TRUE(opened) << problem;
  EXPECT_GT(full.size(), 2000u);
  EXPECT_EQ(unchanged, "");
  // One cell and the attribute reset curses ends every update with.
  EXPECT_LT(oneCell.size(), 64u) << testing::PrintToString(oneCell);
  EXPECT_EQ(changed.glyph, U'X');
  EXPECT_EQ(changed.foreground, 11);
  EXPECT_LT(cursorOnly.size(), 64u) << testing::PrintToString(cursorOnly);
  EXPECT_EQ(cursor, std::make_pair(20, 5));
}

// Each update sends about the least that shows it: no cursor move for a
// hidden cursor, short moves along a row, an unchanged cell rewritten where
// that is shorter than a move, one SGR for both colours, rows that run on
// into the next without a move, and no blank screen before the first picture.
TEST(TerminalDisplayTest, UpdatesSendTheFewestBytes) {
  const CodePage page = MakeDefaultCodePage();
  std::string problem;
  std::string blank, first, hidden, gap, along, colours, shown;
  std::vector<std::string> rows;
  bool opened = false;
  opened = OnTerminal("xterm-256color", page, problem,
                      [&](TerminalDisplay& display, RedirectedTerminal& terminal) {
                        terminal.Drain();
                        VideoMemory video;
                        for (int n = 0; n < VideoMemory::kCells; ++n) video.Put(n, Cell{' ', 0x00});
                        display.Present(video);
                        blank = terminal.Drain();
                        for (int n = 0; n < VideoMemory::kCells; ++n)
                          video.Put(n, Cell{static_cast<std::uint8_t>('a' + n % 26), 0x17});
                        display.Present(video);
                        first = terminal.Drain();
                        Put(video, 10, 10, 'X', 0x17);
                        display.Present(video);
                        hidden = terminal.Drain();
                        Put(video, 12, 10, 'P', 0x17);
                        Put(video, 12, 12, 'Q', 0x17);
                        display.Present(video);
                        gap = terminal.Drain();
                        Put(video, 14, 10, 'R', 0x17);
                        Put(video, 14, 30, 'S', 0x17);
                        display.Present(video);
                        along = terminal.Drain();
                        Put(video, 16, 10, 'T', 0x4E);
                        display.Present(video);
                        colours = terminal.Drain();
                        // A block: xterm's shape says "very visible" on its own.
                        video.cursorVisible = true;
                        video.cursorTopLine = 0;
                        video.cursorBottomLine = 13;
                        display.Present(video);
                        shown = terminal.Drain();
                        for (int row = 1; row <= 25; ++row) {
                          std::string text;
                          for (int column = 1; column <= 80; ++column)
                            text += static_cast<char>(Seen(terminal, row, column).glyph);
                          rows.push_back(text);
                        }
                      });
  ASSERT_TRUE(opened) << problem;
  const auto printed = [](const std::string& bytes) { return testing::PrintToString(bytes); };
  // Only the cursor is hidden: the blanks would be drawn over at once.
  EXPECT_LT(blank.size(), 16u) << printed(blank);
  // 2000 letters, a move to the top and one look; the rows wrap into each other.
  EXPECT_LT(first.size(), 2040u) << printed(first);
  EXPECT_EQ(hidden, "\x1b[10;10HX") << printed(hidden);
  const std::size_t p = gap.find('P');
  ASSERT_NE(p, std::string::npos) << printed(gap);
  EXPECT_EQ(gap.substr(p), "P" + std::string(1, rows[11][10]) + "Q") << printed(gap);
  // ESC [ 19 C or ESC [ 30 G, not the whole ESC [ 14 ; 30 H.
  EXPECT_EQ(along.substr(along.find('R')).size(), 7u) << printed(along);
  EXPECT_EQ(colours, "\x1b[16;10H\x1b[93;41mT") << printed(colours);
  EXPECT_NE(shown.find("\x1b[?25h"), std::string::npos) << printed(shown);
  EXPECT_EQ(shown.find("\x1b[?12;25h"), std::string::npos) << printed(shown);
  EXPECT_NE(shown.find("\x1b[1 q"), std::string::npos) << printed(shown);
  for (int row = 1; row <= 25; ++row) {
    std::string wanted;
    for (int column = 1; column <= 80; ++column) {
      wanted += static_cast<char>('a' + ((row - 1) * 80 + column - 1) % 26);
    }
    if (row == 10) wanted[9] = 'X';
    if (row == 12) wanted[9] = 'P', wanted[11] = 'Q';
    if (row == 14) wanted[9] = 'R', wanted[29] = 'S';
    if (row == 16) wanted[9] = 'T';
    EXPECT_EQ(rows[row - 1], wanted) << "row " << row;
  }
}

// The screen never scrolls, so curses must not turn rows that moved into
// scroll regions: on a busy screen that costs far more than the cells.
TEST(TerminalDisplayTest, RowsThatMoveAreRewrittenNotScrolled) {
  const CodePage page = MakeDefaultCodePage();
  // Rows 3 to 22 take the text of the row below; the rest stay.
  const auto textOf = [](int row, int column, int shift) {
    const int source = row >= 3 && row <= 22 ? row + shift : row;
    return static_cast<char>('A' + (source + column / 20) % 26);
  };
  std::string problem;
  std::string moved;
  std::vector<std::string> rowsSeen;
  bool opened = false;
  opened = OnTerminal("xterm-256color", page, problem,
                      [&](TerminalDisplay& display, RedirectedTerminal& terminal) {
                        VideoMemory video;
                        for (const int shift : {0, 1}) {
                          for (int row = 1; row <= 25; ++row) {
                            for (int column = 1; column <= 80; ++column) {
                              Put(video, row, column, textOf(row, column, shift), 0x17);
                            }
                          }
                          display.Present(video);
                          moved = terminal.Drain();
                        }
                        for (int row = 1; row <= 25; ++row) {
                          std::string text;
                          for (int column = 1; column <= 80; ++column) {
                            text += static_cast<char>(Seen(terminal, row, column).glyph);
                          }
                          rowsSeen.push_back(text);
                        }
                      });
  ASSERT_TRUE(opened) << problem;
  const std::regex scrolling(R"(\x1b\[\d*(;\d*)?r|\x1b[DM]|\x1b\[\d*[LMST])");
  EXPECT_FALSE(std::regex_search(moved, scrolling)) << testing::PrintToString(moved);
  for (int row = 1; row <= 25; ++row) {
    std::string wanted;
    for (int column = 1; column <= 80; ++column) wanted += textOf(row, column, 1);
    EXPECT_EQ(rowsSeen[row - 1], wanted) << "row " << row;
  }
}

TEST(TerminalDisplayTest, ColourDepthFollowsTheTerminal) {
  const CodePage page = MakeDefaultCodePage();
  struct Case {
    const char* type;
    ColourDepth depth;
    int videoMode;
  };
  // The plain xterm entry offers eight colours, so it lands between the 256-colour one and the
  // vt100, which has none and is presented to the program as video mode 7.
  for (const Case& c :
       {Case{"xterm-256color", ColourDepth::kSixteenColours, 3}, Case{"xterm", ColourDepth::kEightColours, 3},
        Case{"vt100", ColourDepth::kMonochrome, 7}}) {
    std::string problem;
    std::optional<ColourDepth> depth;
    int videoMode = -1;
    {
      RedirectedTerminal terminal(c.type);
      ASSERT_TRUE(terminal.ok());
      // The front end lives only as long as this if statement, so it has closed before the display
      // opens on the same terminal. If it cannot be opened, the mode stays -1 and the comparison
      // fails.
      if (auto platform = TerminalFrontEnd::Open(page, problem)) videoMode = platform->Video().videoMode;
      if (auto display = TerminalDisplay::Open(page, problem)) depth = display->Depth();
      terminal.Drain();
    }
    ASSERT_TRUE(depth.has_value()) << c.type << ": " << problem;
    EXPECT_EQ(*depth, c.depth) << c.type;
    EXPECT_EQ(videoMode, c.videoMode) << c.type;
  }
}

TEST(TerminalDisplayTest, ClosingGivesBackTheTerminalSettings) {
  const CodePage page = MakeDefaultCodePage();
  std::string problem;
  termios before{}, during{}, after{};
  std::string output;
  bool opened = false;
  {
    RedirectedTerminal terminal("xterm-256color");
    ASSERT_TRUE(terminal.ok());
    ::tcgetattr(terminal.slave(), &before);
    {
      // The inner scope closes the display while the terminal still exists, so its settings can be
      // read once more afterwards.
      auto display = TerminalDisplay::Open(page, problem);
      opened = display != nullptr;
      if (opened) {
        display->Present(VideoMemory{});
        ::tcgetattr(terminal.slave(), &during);
      }
    }
    ::tcgetattr(terminal.slave(), &after);
    // Drained only after closing, so the string holds the closing sequences as well as the opening
    // ones.
    output = terminal.Drain();
  }
  ASSERT_TRUE(opened) << problem;
  EXPECT_NE(before.c_lflag & (ICANON | ECHO), 0u);
  // Line editing, echo and signal keys are all off while the display is open, so Ctrl-C comes in
  // as a byte and does not interrupt the program.
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  // These two sequences enter and leave the alternate screen, which lets the shell's earlier
  // contents reappear on exit.
  EXPECT_NE(output.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(output.find("\x1b[?1049l"), std::string::npos);
}

// The shape goes out where the terminal takes one, after the sequence that
// shows the cursor (xterm's cnorm stops its blinking), and the terminal's own
// shape comes back when the display closes. Nothing goes to a terminal that
// is not known to take a shape.
TEST(TerminalDisplayTest, CursorShapeIsSetWhereTheTerminalTakesOneAndGivenBack) {
  const CodePage page = MakeDefaultCodePage();
  struct Case {
    const char* type;
    const char* block;      // for scan lines 0 to 13
    const char* underline;  // for 6 to 7
    const char* reset;
    const char* hidden;  // the console's civis hides it by its size
  };
  const Case cases[] = {
      {"xterm-256color", "\x1b[1 q", "\x1b[3 q", "\x1b[2 q", ""},
      {"tmux-256color", "\x1b[1 q", "\x1b[3 q", "\x1b[2 q", ""},
      {"screen", "\x1b[1 q", "\x1b[3 q", "\x1b[0 q", ""},
      {"rxvt-unicode-256color", "\x1b[1 q", "\x1b[3 q", "\x1b[0 q", ""},
      {"linux", "\x1b[?6c", "\x1b[?2c", "\x1b[?0c", "\x1b[?1c"},
      {"vt100", "", "", "", ""},
  };
  // The first alternative is the usual cursor style sequence, such as "1 q"; the second is the
  // Linux console's own form, such as "?6c".
  const std::regex shapeSequence(R"(\x1b\[\d* q|\x1b\[\?\d+c)");
  for (const Case& c : cases) {
    std::string problem;
    std::string hidden, block, sameAgain, underline, closing;
    bool opened = false;
    {
      RedirectedTerminal terminal(c.type);
      ASSERT_TRUE(terminal.ok());
      {
        auto display = TerminalDisplay::Open(page, problem);
        opened = display != nullptr;
        if (opened) {
          VideoMemory video;
          video.cursorTopLine = 0;
          video.cursorBottomLine = 13;
          display->Present(video);
          hidden = terminal.Drain();
          video.cursorVisible = true;
          display->Present(video);
          block = terminal.Drain();
          // Only the position changes, so this update must move the cursor without sending its
          // shape again.
          video.cursorColumn = 9;
          display->Present(video);
          sameAgain = terminal.Drain();
          video.cursorTopLine = 6;
          video.cursorBottomLine = 7;
          display->Present(video);
          underline = terminal.Drain();
        }
      }
      // The display went away with the inner scope, so this holds what it sent while closing.
      closing = terminal.Drain();
    }
    ASSERT_TRUE(opened) << c.type << ": " << problem;
    // One update may hold several shape sequences, and the last one decides what the user sees.
    // Gives an empty string when there is none.
    const auto lastShape = [&shapeSequence](const std::string& bytes) {
      std::string last;
      for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), shapeSequence);
           it != std::sregex_iterator(); ++it) {
        last = it->str();
      }
      return last;
    };
    EXPECT_EQ(lastShape(hidden), c.hidden) << c.type << ": a hidden cursor has no shape to show";
    EXPECT_EQ(lastShape(block), c.block) << c.type;
    // An on or off sequence after the shape could undo it, so the rest of the output is searched
    // for any private mode sequence.
    if (*c.block != '\0') {
      // Sent last: after it nothing that turns the cursor on or off.
      const std::string after = block.substr(block.rfind(c.block) + std::strlen(c.block));
      EXPECT_EQ(after.find("\x1b[?"), std::string::npos) << c.type << ": " << testing::PrintToString(after);
    }
    EXPECT_EQ(lastShape(sameAgain), "") << c.type << ": sent once";
    EXPECT_EQ(lastShape(underline), c.underline) << c.type;
    EXPECT_EQ(lastShape(closing), c.reset) << c.type;
  }
}

// A screen the cells cover is not cleared first: each cell is written
// anyway. Where they do not cover it (a larger terminal, or one whose bottom
// right cell cannot be written without scrolling), whatever the terminal
// showed there is cleared.
TEST(TerminalDisplayTest, OnlyCellsTheScreenDoesNotCoverAreCleared) {
  const CodePage page = MakeDefaultCodePage();
  const std::regex erase(R"(\x1b\[[0-3]?J)");
  struct Case {
    const char* type;
    int rows;
    int columns;
    bool cleared;
    bool lastCellUnwritten;  // it would scroll the screen
  };
  for (const Case& c : {Case{"xterm-256color", 25, 80, false, false},
                        Case{"xterm-256color", 30, 100, true, false}, Case{"ansi", 25, 80, true, true}}) {
    std::string problem;
    std::string first, repainted;
    std::vector<char32_t> leftOver;
    SeenCell written;
    bool opened = false;
    opened = OnTerminal(c.type, page, problem, [&](TerminalDisplay& display, RedirectedTerminal& terminal) {
      VideoMemory video;
      for (int n = 0; n < VideoMemory::kCells; ++n) video.Put(n, Cell{'.', 0x17});
      Put(video, 25, 79, 'Y', 0x17);
      display.Present(video);
      first = terminal.Drain();
      if (c.rows != 25 || c.columns != 80) {
        terminal.Resize(c.rows, c.columns);
        ::raise(SIGWINCH);
      }
      // What another program, or the terminal's own reflow, left in the
      // cells the trainer does not own, and in one it does.
      const std::string junk = "\x1b[0m\x1b[" + std::to_string(c.rows) + ";" + std::to_string(c.columns) +
                               "H#\x1b[1;" + std::to_string(c.columns) + "H#\x1b[12;40H#";
      (void)!::write(terminal.slave(), junk.data(), junk.size());
      terminal.Drain();
      // A stop and continue: the whole screen is drawn again.
      ::raise(SIGCONT);
      display.Present(video);
      repainted = terminal.Drain();
      for (int row = 1; row <= c.rows; ++row) {
        for (int column = 1; column <= c.columns; ++column) {
          if (row > 25 || column > 80 || (row == 25 && column == 80 && c.lastCellUnwritten)) {
            leftOver.push_back(Seen(terminal, row, column).glyph);
          }
        }
      }
      written = Seen(terminal, 12, 40);
    });
    ASSERT_TRUE(opened) << c.type << ": " << problem;
    const std::string where =
        std::string(c.type) + " " + std::to_string(c.columns) + "x" + std::to_string(c.rows);
    // Curses's set-up and the first screen, at 80x25.
    EXPECT_EQ(std::regex_search(first, erase), c.lastCellUnwritten)
        << where << ": " << testing::PrintToString(first);
    EXPECT_EQ(std::regex_search(repainted, erase), c.cleared)
        << where << ": " << testing::PrintToString(repainted);
    for (const char32_t glyph : leftOver) EXPECT_EQ(glyph, U' ') << where;
    EXPECT_EQ(written.glyph, U'.') << where;
  }
}

// Attributes go on and off from one cell to the next in every order, with
// the terminal's own strings or the SGR that undoes them, or a reset; each
// cell shows its own.
TEST(TerminalDisplayTest, AttributesTurnOnAndOffBetweenCells) {
  const CodePage page = MakeDefaultCodePage();
  // Plain, bright (bold with eight colours), blinking, black on grey (reverse
  // in monochrome), blue (underlined in monochrome), all at once.
  const std::uint8_t kAttributes[] = {0x07, 0x0F, 0x87, 0x70, 0x01, 0x8F, 0x09, 0xF0, 0x81, 0x07};
  constexpr int kCount = static_cast<int>(sizeof kAttributes);
  // The SGRs that undo one attribute, which a VT100 and ANSI.SYS do not know.
  const std::regex undoing(R"(\x1b\[([0-9;]*;)?2[2457][;m])");
  struct Case {
    const char* type;
    bool undoes;
  };
  for (const auto& [type, undoes] : {Case{"xterm-256color", true}, Case{"xterm", true}, Case{"linux", true},
                                     Case{"vt100", false}, Case{"ansi", false}}) {
    std::string problem;
    std::vector<std::string> wrong;
    std::string sent;
    bool opened = false;
    opened = OnTerminal(type, page, problem, [&](TerminalDisplay& display, RedirectedTerminal& terminal) {
      const ColourDepth depth = display.Depth();
      VideoMemory video;
      for (int n = 0; n < VideoMemory::kCells; ++n) video.Put(n, Cell{'.', 0x07});
      display.Present(video);
      terminal.Drain();
      // Every ordered pair of attributes side by side, from the first cell
      // on; the second time one cell further on.
      constexpr int kPairCells = 2 * kCount * kCount;
      const auto attributeOf = [&](int n) {
        const int pair = n % kPairCells / 2;
        return kAttributes[n % 2 == 0 ? pair / kCount : pair % kCount];
      };
      for (int pass = 0; pass < 2; ++pass) {
        for (int n = 0; n < kPairCells; ++n) {
          video.Put(n, Cell{static_cast<std::uint8_t>('a' + (n + pass) % 26), attributeOf(n + pass)});
        }
        display.Present(video);
        sent += terminal.Drain();
        for (int n = 0; n < kPairCells; ++n) {
          const TerminalLook look = LookOf(attributeOf(n + pass), depth);
          const SeenCell seen = Seen(terminal, n / 80 + 1, n % 80 + 1);
          if (seen.bold != look.bold || seen.blink != look.blink || seen.reverse != look.reverse ||
              seen.underline != look.underline) {
            wrong.push_back("pass " + std::to_string(pass) + " cell " + std::to_string(n));
          }
        }
      }
    });
    ASSERT_TRUE(opened) << type << ": " << problem;
    EXPECT_TRUE(wrong.empty()) << type << ": " << wrong.size() << " cells, the first " << wrong.front();
    EXPECT_EQ(std::regex_search(sent, undoing), undoes) << type << ": " << testing::PrintToString(sent);
  }
}

// xterm's sgr0 also chooses the character set; that stays chosen, so later
// attribute changes leave it out, until the terminal was left to the shell,
// which may have chosen another (the line-drawing set draws "q" as "─").
TEST(TerminalDisplayTest, CharacterSetIsChosenAgainOnlyAfterTheShellHadTheTerminal) {
  const CodePage page = MakeDefaultCodePage();
  std::string problem;
  std::string blinking, steady;
  char32_t seen = 0;
  bool opened = false;
  opened = OnTerminal("xterm-256color", page, problem,
                      [&](TerminalDisplay& display, RedirectedTerminal& terminal) {
                        VideoMemory video;
                        for (int n = 0; n < VideoMemory::kCells; ++n) video.Put(n, Cell{'q', 0x17});
                        display.Present(video);
                        terminal.Drain();
                        Put(video, 3, 3, 'q', 0x97);
                        display.Present(video);
                        blinking = terminal.Drain();
                        Put(video, 3, 3, 'q', 0x17);
                        Put(video, 3, 4, 'q', 0xC7);
                        display.Present(video);
                        steady = terminal.Drain();
                        ::raise(SIGCONT);
                        const std::string lineDrawing = "\x1b(0";
                        (void)!::write(terminal.slave(), lineDrawing.data(), lineDrawing.size());
                        terminal.Drain();
                        display.Present(video);
                        terminal.Drain();
                        seen = Seen(terminal, 10, 10).glyph;
                      });
  ASSERT_TRUE(opened) << problem;
  EXPECT_EQ(blinking.find("\x1b("), std::string::npos) << testing::PrintToString(blinking);
  EXPECT_EQ(steady.find("\x1b("), std::string::npos) << testing::PrintToString(steady);
  EXPECT_NE(steady.find('q'), std::string::npos) << testing::PrintToString(steady);
  EXPECT_EQ(seen, U'q');
}

// A cursor hidden with DECTCEM alone keeps its shape and blinking: it comes
// back with DECTCEM alone (xterm's cnorm would stop the blinking the shape
// set). Where hiding does more (the console sets a size), or after anything
// that may have touched the terminal, it comes back in full.
TEST(TerminalDisplayTest, HiddenCursorComesBackAsItWas) {
  const CodePage page = MakeDefaultCodePage();
  struct Case {
    const char* type;
    const char* again;         // shown again, the same shape
    const char* otherShape;    // shown again as an underline
    const char* afterTouched;  // shown after a resize
  };
  const Case cases[] = {
      {"xterm-256color", "\x1b[?25h", "\x1b[?25h\x1b[3 q", "\x1b[?12l\x1b[?25h\x1b[1 q"},
      {"tmux-256color", "\x1b[?25h", "\x1b[?25h\x1b[3 q", "\x1b[34h\x1b[?25h\x1b[1 q"},
      {"linux", "\x1b[?25h\x1b[?0c\x1b[?6c", "\x1b[?25h\x1b[?0c\x1b[?2c", "\x1b[?25h\x1b[?0c\x1b[?6c"},
      {"vt100", "", "", ""},
  };
  for (const Case& c : cases) {
    std::string problem;
    std::string again, otherShape, afterTouched;
    bool opened = false;
    opened = OnTerminal(c.type, page, problem, [&](TerminalDisplay& display, RedirectedTerminal& terminal) {
      VideoMemory video;
      Put(video, 1, 1, 'A', 0x17);
      video.cursorTopLine = 0;
      video.cursorBottomLine = 13;
      video.cursorRow = 5;
      video.cursorColumn = 7;
      const auto showing = [&](bool visible) {
        video.cursorVisible = visible;
        display.Present(video);
        return terminal.Drain();
      };
      showing(true);
      showing(false);
      again = showing(true);
      showing(false);
      video.cursorTopLine = 6;
      video.cursorBottomLine = 7;
      otherShape = showing(true);
      showing(false);
      video.cursorTopLine = 0;
      video.cursorBottomLine = 13;
      ::raise(SIGWINCH);
      const std::string repainted = showing(true);
      // What follows the cells: the move to the cursor's place and its showing.
      afterTouched = repainted.substr(std::min(repainted.rfind("\x1b[5;7H"), repainted.size()));
    });
    ASSERT_TRUE(opened) << c.type << ": " << problem;
    EXPECT_EQ(again, c.again) << c.type << ": " << testing::PrintToString(again);
    EXPECT_EQ(otherShape, c.otherShape) << c.type << ": " << testing::PrintToString(otherShape);
    EXPECT_EQ(afterTouched, std::string("\x1b[5;7H") + c.afterTouched)
        << c.type << ": " << testing::PrintToString(afterTouched);
  }
}

TEST(CursorShape, ScanLinesAndTerminalNames) {
  struct Lines {
    int top;
    int bottom;
    CursorShape shape;
  };
  // The rows turn on how much of the character cell is covered: 8 to 15 is half, 11 to 15 about a
  // third, 4 to 15 more than half. Odd input must still give a shape: a top below the bottom
  // counts as an underline, and -5 to 40 as a block.
  for (const Lines& c : {Lines{6, 7, CursorShape::kUnderline}, Lines{13, 14, CursorShape::kUnderline},
                         Lines{0, 13, CursorShape::kBlock}, Lines{0, 15, CursorShape::kBlock},
                         Lines{8, 15, CursorShape::kLowerHalf}, Lines{11, 15, CursorShape::kLowerThird},
                         Lines{4, 15, CursorShape::kTwoThirds}, Lines{9, 3, CursorShape::kUnderline},
                         Lines{-5, 40, CursorShape::kBlock}}) {
    EXPECT_EQ(CursorShapeOf(c.top, c.bottom), c.shape) << c.top << "-" << c.bottom;
  }
  struct Name {
    const char* name;
    bool hasCapability;
    ShapeControl control;
  };
  // A name counts only as a whole word at the start: "st-256color" is known, but "st52" and
  // "screen.xterm" are not. The Linux console keeps its own method even when the capability is
  // there, while for vt100 the capability alone makes the difference.
  for (const Name& c :
       {Name{"xterm-256color", true, ShapeControl::kTerminfo},
        Name{"xterm-new", false, ShapeControl::kDecscusr}, Name{"screen.xterm", false, ShapeControl::kNone},
        Name{"st-256color", false, ShapeControl::kDecscusr}, Name{"st52", false, ShapeControl::kNone},
        Name{"linux", false, ShapeControl::kLinuxConsole},
        Name{"linux-16color", true, ShapeControl::kLinuxConsole}, Name{"vt100", false, ShapeControl::kNone},
        Name{"vt100", true, ShapeControl::kTerminfo}, Name{"", false, ShapeControl::kNone}}) {
    EXPECT_EQ(ShapeControlFor(c.name, c.hasCapability), c.control) << c.name;
  }
}

}  // namespace
}  // namespace travo
