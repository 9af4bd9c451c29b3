#include "platform/terminal/terminal_display.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/code_pages/cp437.h"
#include "platform/terminal/cell_writer.h"
#include "platform/terminal/size_notice.h"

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

constexpr std::string_view kNoMemoryForTheTerminal = "not enough memory to open the terminal (see ulimit -v)";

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

// Only blanks, whatever their colours: the screen a program clears before
// it draws its first picture.
bool AllBlank(const std::array<Cell, VideoMemory::kCells>& cells) {
  return std::all_of(cells.begin(), cells.end(),
                     [](Cell cell) { return cell.code == ' ' || cell.code == 0; });
}

int CursorModeOf(const VideoMemory& video) {
  if (!video.cursorVisible) return 0;
  // A block from the top scan lines down is the "very visible" cursor.
  return video.cursorTopLine <= 2 && video.cursorBottomLine >= 7 ? 2 : 1;
}

}  // namespace

std::unique_ptr<TerminalDisplay> TerminalDisplay::Open(const CodePage& page, std::string& problem) {
  UseUtf8Locale();
  // The handlers go in before curses starts, so curses leaves them alone.
  auto restore = std::make_unique<TerminalRestore>(STDOUT_FILENO);
  auto display = std::make_unique<TerminalDisplay>(OpenKey{}, std::move(restore), page);
  if (!display->Start(problem)) return nullptr;
  return display;
}

TerminalDisplay::TerminalDisplay(OpenKey, std::unique_ptr<TerminalRestore> restore, const CodePage& page)
    : restore_(std::move(restore)), page_(page), screen_(std::make_unique<TerminalScreen>()) {}

TerminalDisplay::~TerminalDisplay() {
  if (screen_->screen == nullptr) return;
  if (writer_ != nullptr) {
    // Curses does not know what the cells left set; it takes over from a plain state.
    writer_->Forget();
    writer_->SetCursorMode(1);
    writer_->ResetCursorShape();
    writer_->Clear();
    Send(writer_->Take());
  }
  endwin();
  std::fflush(stdout);
}

bool TerminalDisplay::Start(std::string& problem) {
  const char* type = std::getenv("TERM");
  errno = 0;
  if (type != nullptr && *type != '\0') screen_->screen = newterm(type, stdout, stdin);
  if (screen_->screen == nullptr) {
    // Nearly every terminal of today understands xterm's language.
    screen_->screen = newterm("xterm", stdout, stdin);
  }
  if (screen_->screen == nullptr) {
    // Curses fails the same way when memory runs out (ulimit -v) as when it
    // knows no such terminal.
    problem = errno == ENOMEM ? std::string(kNoMemoryForTheTerminal)
                              : std::string("cannot drive the terminal type \"") + (type ? type : "") + "\"";
    return false;
  }
  set_term(screen_->screen);
  if (Capability("cup").empty()) {
    endwin();
    delscreen(screen_->screen);
    screen_->screen = nullptr;
    problem = std::string("the terminal type \"") + (type ? type : "xterm") + "\" cannot place the cursor";
    return false;
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  SetUpColours();
  // Curses sets the terminal up and takes it down; the cells go out through
  // the writer. Curses's own updates would find rows that look moved in a
  // busy picture and scroll regions of a screen that never scrolls, at many
  // times the bytes of the cells that changed.
  writer_ = std::make_unique<CellWriter>(TerminalStrings::OfCurrentTerminal());
  // Curses's first update would clear the screen the cells are about to
  // cover and place its cursor; it is made only to send what curses has to
  // say first: the alternate screen and the modes the writer counts on.
  clearok(curscr, FALSE);
  clearok(newscr, FALSE);
  clearok(stdscr, FALSE);
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  restore_->SaveProgramMode();
  restore_->SetEnterSequence(Capability("smcup"));
  rows_ = LINES;
  columns_ = COLS;
  writer_->SetWidth(columns_);
  UpdateLeaveSequence();
  return true;
}

void TerminalDisplay::SetUpColours() {
  depth_ = ColourDepth::kMonochrome;
  if (Capability("setaf").empty() || Capability("setab").empty()) return;
  const int colours = tigetnum("colors");
  if (colours >= 16) {
    depth_ = ColourDepth::kSixteenColours;
  } else if (colours >= 8) {
    depth_ = ColourDepth::kEightColours;
  }
}

void TerminalDisplay::UpdateLeaveSequence() {
  // CAN first: it cuts off an escape sequence a crash may have left half sent.
  std::string bytes = "\x18";
  bytes += Capability("sgr0");
  bytes += Capability("cnorm");
  if (writer_ != nullptr) bytes += writer_->CursorShapeReset();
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
  noticeShown_ = false;
  writer_->Forget();
  writer_->SetWidth(columns_);
  UpdateLeaveSequence();
}

void TerminalDisplay::ShowEnlargeNotice() {
  if (noticeShown_) return;
  writer_->SetCursorMode(0);
  writer_->Clear();
  const std::vector<std::string> notice = SizeNoticeLines(columns_, rows_);
  const int top = std::max(0, (rows_ - static_cast<int>(notice.size())) / 2);
  for (std::size_t i = 0; i < notice.size(); ++i) {
    const std::string& line = notice[i];
    const int width = std::min<int>(static_cast<int>(line.size()), columns_);
    writer_->PutPlainText(top + static_cast<int>(i), std::max(0, (columns_ - width) / 2),
                          std::string_view(line).substr(0, static_cast<std::size_t>(width)));
  }
  Send(writer_->Take());
  noticeShown_ = true;
  // The cells are drawn afresh once there is room again.
  repaintAll_ = true;
}

bool TerminalDisplay::Present(const VideoMemory& video) {
  FollowResize();
  if (rows_ < kRows || columns_ < kColumns) {
    ShowEnlargeNotice();
    return false;
  }
  noticeShown_ = false;
  const int cursorMode = CursorModeOf(video);
  const CursorShape cursorShape = CursorShapeOf(video.cursorTopLine, video.cursorBottomLine);
  if (!repaintAll_ && SameCells(video.Cells(), shown_) && cursorMode == cursorMode_ &&
      cursorShape == cursorShape_ && video.cursorRow == cursorRow_ && video.cursorColumn == cursorColumn_) {
    return true;
  }
  // A blank screen before the program's first picture would only be drawn over.
  // Only the cursor goes.
  if (!everShown_ && cursorMode == 0 && AllBlank(video.Cells())) {
    writer_->SetCursorMode(0);
    Send(writer_->Take());
    return true;
  }
  everShown_ = true;
  // Hidden before the cells are written, shown once it stands in its place.
  if (cursorMode == 0) writer_->SetCursorMode(0);
  // Where the cells cover the whole terminal, each of them is written anyway.
  const bool coversTheTerminal = rows_ == kRows && columns_ == kColumns && writer_->WritesLastCell();
  if (repaintAll_ && !coversTheTerminal) writer_->Clear();
  const auto& cells = video.Cells();
  for (int n = 0; n < VideoMemory::kCells; ++n) {
    if (repaintAll_ || cells[n] != shown_[n]) {
      RewriteGapBefore(n);
      DrawCell(n, cells[n]);
    }
  }
  repaintAll_ = false;
  cursorMode_ = cursorMode;
  cursorShape_ = cursorShape;
  cursorRow_ = video.cursorRow;
  cursorColumn_ = video.cursorColumn;
  // A hidden cursor may stay wherever the cells left it.
  if (cursorMode != 0) {
    writer_->MoveCursor(std::clamp(cursorRow_, 1, kRows) - 1, std::clamp(cursorColumn_, 1, kColumns) - 1);
  }
  writer_->SetCursorMode(cursorMode);
  writer_->SetCursorShape(cursorShape);
  Send(writer_->Take());
  return true;
}

// Unchanged cells between the cursor and the next change on the same row go
// out again where that is shorter than moving over them.
void TerminalDisplay::RewriteGapBefore(int cellNumber) {
  const int row = cellNumber / kColumns;
  const std::optional<int> from = writer_->ColumnOn(row);
  const int to = cellNumber % kColumns;
  if (!from || *from >= to) return;
  const std::size_t moveBytes = writer_->MoveBytes(row, to);
  std::size_t gapBytes = 0;
  std::string glyph;
  for (int column = *from; column < to; ++column) {
    const Cell cell = shown_[row * kColumns + column];
    if (!writer_->LookIs(LookOf(cell.attr, depth_))) return;
    glyph.clear();
    AppendUtf8(glyph, page_.GlyphOf(cell.code));
    gapBytes += glyph.size();
    if (gapBytes >= moveBytes) return;
  }
  for (int column = *from; column < to; ++column)
    DrawCell(row * kColumns + column, shown_[row * kColumns + column]);
}

void TerminalDisplay::DrawCell(int cellNumber, Cell cell) {
  shown_[cellNumber] = cell;
  const int row = cellNumber / kColumns;
  const int column = cellNumber % kColumns;
  const bool lastCell = row == rows_ - 1 && column == columns_ - 1;
  writer_->Put(row, column, LookOf(cell.attr, depth_), page_.GlyphOf(cell.code), lastCell);
}

void TerminalDisplay::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal is gone; the keyboard side finds out
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void TerminalDisplay::Bell() { beep(); }

}  // namespace travo
