#include "platform/terminal/terminal_display.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "platform/cp437.h"

// Last: curses defines macros with common names.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace travo {

struct TerminalScreen {
  SCREEN* screen = nullptr;
  ~TerminalScreen() {
    if (screen != nullptr) delscreen(screen);
  }
};

namespace {

constexpr int kRows = VideoMemory::kRows;
constexpr int kColumns = VideoMemory::kColumns;

// The cells go out as UTF-8 whatever the environment says. Only the
// character type: numbers must not take a comma from the user's locale.
void UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// Byte compare: called on every poll, it must cost next to nothing.
bool SameCells(const std::array<Cell, VideoMemory::kCells>& a,
               const std::array<Cell, VideoMemory::kCells>& b) {
  static_assert(std::has_unique_object_representations_v<Cell>);
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

int CursorModeOf(const VideoMemory& video) {
  if (!video.cursorVisible) return 0;
  // A block from the top scan lines down is the "very visible" cursor.
  return video.cursorTopLine <= 2 && video.cursorBottomLine >= 7 ? 2 : 1;
}

}  // namespace

std::unique_ptr<TerminalDisplay> TerminalDisplay::Open(std::string& problem) {
  UseUtf8Locale();
  // The handlers go in before curses starts, so curses leaves them alone.
  auto restore = std::make_unique<TerminalRestore>(STDOUT_FILENO);
  auto display = std::make_unique<TerminalDisplay>(OpenKey{}, std::move(restore));
  if (!display->Start(problem)) return nullptr;
  return display;
}

TerminalDisplay::TerminalDisplay(OpenKey, std::unique_ptr<TerminalRestore> restore)
    : restore_(std::move(restore)), screen_(std::make_unique<TerminalScreen>()) {}

TerminalDisplay::~TerminalDisplay() {
  if (screen_->screen != nullptr) {
    endwin();
    std::fflush(stdout);
  }
}

bool TerminalDisplay::Start(std::string& problem) {
  const char* type = std::getenv("TERM");
  if (type != nullptr && *type != '\0') screen_->screen = newterm(type, stdout, stdin);
  if (screen_->screen == nullptr) {
    // Nearly every terminal of today understands xterm's language.
    screen_->screen = newterm("xterm", stdout, stdin);
  }
  if (screen_->screen == nullptr) {
    problem = std::string("cannot drive the terminal type \"") + (type ? type : "") + "\"";
    return false;
  }
  set_term(screen_->screen);
  if (Capability("cup").empty()) {
    endwin();
    delscreen(screen_->screen);
    screen_->screen = nullptr;
    problem = std::string("the terminal type \"") + (type ? type : "xterm") +
              "\" cannot place the cursor";
    return false;
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // Curses would otherwise peek at the keyboard and cut an update short.
  typeahead(-1);
  SetUpColours();
  restore_->SaveProgramMode();
  restore_->SetEnterSequence(Capability("smcup"));
  rows_ = LINES;
  columns_ = COLS;
  UpdateLeaveSequence();
  return true;
}

void TerminalDisplay::SetUpColours() {
  depth_ = ColourDepth::kMonochrome;
  if (!has_colors() || start_color() == ERR) return;
  pairs_ = COLOR_PAIRS;
  if (COLORS >= 16 && COLOR_PAIRS >= 8 * 16) {
    depth_ = ColourDepth::kSixteenColours;
    colours_ = 16;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) {
    depth_ = ColourDepth::kEightColours;
    colours_ = 8;
  } else {
    return;
  }
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < colours_; ++foreground) {
      const int pair = PairNumber(foreground, background, colours_, pairs_);
      if (pair != 0) init_pair(static_cast<short>(pair), static_cast<short>(foreground),
                               static_cast<short>(background));
    }
  }
}

void TerminalDisplay::UpdateLeaveSequence() {
  // CAN first: it cuts off an escape sequence a crash may have left half sent.
  std::string bytes = "\x18";
  bytes += Capability("sgr0");
  bytes += Capability("cnorm");
  const std::string moveTo = Capability("cup");
  if (!moveTo.empty()) bytes += tiparm(moveTo.c_str(), rows_ - 1, 0);
  bytes += Capability("rmcup");
  bytes += "\r\n";
  restore_->SetLeaveSequence(bytes);
}

void TerminalDisplay::FollowResize() {
  const bool continued = restore_->TakeContinued();
  if (!restore_->TakeResize() && !continued) return;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    // resize_term, not resizeterm: the whole screen is repainted anyway.
    resize_term(size.ws_row, size.ws_col);
  }
  rows_ = LINES;
  columns_ = COLS;
  repaintAll_ = true;
  cursorMode_ = -1;
  UpdateLeaveSequence();
}

void TerminalDisplay::WaitUntilLargeEnough() {
  while (rows_ < kRows || columns_ < kColumns) {
    werase(stdscr);
    const std::string lines[] = {
        "Please enlarge the terminal to 80x25",
        "(it is " + std::to_string(columns_) + "x" + std::to_string(rows_) + " now)"};
    for (int i = 0; i < 2; ++i) {
      const std::string& line = lines[i];
      const int width = std::min<int>(static_cast<int>(line.size()), columns_);
      mvwaddnstr(stdscr, std::max(0, rows_ / 2 - 1 + i), std::max(0, (columns_ - width) / 2),
                 line.c_str(), width);
    }
    curs_set(0);
    wnoutrefresh(stdscr);
    doupdate();
    while (!restore_->TakeResize()) ::poll(nullptr, 0, 100);
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      resize_term(size.ws_row, size.ws_col);
    }
    rows_ = LINES;
    columns_ = COLS;
    UpdateLeaveSequence();
  }
  repaintAll_ = true;
  cursorMode_ = -1;
}

void TerminalDisplay::Present(const VideoMemory& video) {
  FollowResize();
  if (rows_ < kRows || columns_ < kColumns) WaitUntilLargeEnough();
  const int cursorMode = CursorModeOf(video);
  if (!repaintAll_ && SameCells(video.Cells(), shown_) && cursorMode == cursorMode_ &&
      video.cursorRow == cursorRow_ && video.cursorColumn == cursorColumn_) {
    return;
  }
  if (repaintAll_) {
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  const auto& cells = video.Cells();
  for (int n = 0; n < VideoMemory::kCells; ++n) {
    if (repaintAll_ || cells[n] != shown_[n]) DrawCell(n, cells[n]);
  }
  repaintAll_ = false;
  ShowCursor(video);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalDisplay::DrawCell(int cellNumber, Cell cell) {
  shown_[cellNumber] = cell;
  const TerminalLook look = LookOf(cell.attr, depth_);
  wchar_t text[2] = {static_cast<wchar_t>(look.invisible ? U' ' : GlyphOf(cell.code)), L'\0'};
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.reverse) attributes |= A_REVERSE;
  if (look.underline) attributes |= A_UNDERLINE;
  short pair = 0;
  if (depth_ != ColourDepth::kMonochrome) {
    pair = static_cast<short>(PairNumber(look.foreground, look.background, colours_, pairs_));
  }
  cchar_t character{};
  setcchar(&character, text, attributes, pair, nullptr);
  // The bottom right cell cannot move the cursor on; curses still shows it.
  mvwadd_wch(stdscr, cellNumber / kColumns, cellNumber % kColumns, &character);
}

void TerminalDisplay::ShowCursor(const VideoMemory& video) {
  const int mode = CursorModeOf(video);
  if (mode != cursorMode_) {
    // Some terminals lack the very visible cursor; the normal one will do.
    if (curs_set(mode) == ERR && mode == 2) curs_set(1);
    cursorMode_ = mode;
  }
  cursorRow_ = video.cursorRow;
  cursorColumn_ = video.cursorColumn;
  wmove(stdscr, std::clamp(cursorRow_, 1, kRows) - 1, std::clamp(cursorColumn_, 1, kColumns) - 1);
}

void TerminalDisplay::Bell() { beep(); }

}  // namespace travo
