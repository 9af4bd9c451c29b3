#include "support/redirected_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vterm.h>

#include <cstdio>
#include <cstdlib>

namespace travo {

RedirectedTerminal::RedirectedTerminal(const char* type) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ok_ = ::openpty(&master_, &slave_, nullptr, nullptr, &size) == 0;
  if (const char* old = std::getenv("TERM")) oldType_ = old;
  ::setenv("TERM", type, 1);
  std::fflush(stdout);
  savedIn_ = ::dup(STDIN_FILENO);
  savedOut_ = ::dup(STDOUT_FILENO);
  ::dup2(slave_, STDIN_FILENO);
  ::dup2(slave_, STDOUT_FILENO);
  vterm_ = vterm_new(25, 80);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

RedirectedTerminal::~RedirectedTerminal() {
  std::fflush(stdout);
  ::dup2(savedIn_, STDIN_FILENO);
  ::dup2(savedOut_, STDOUT_FILENO);
  ::close(savedIn_);
  ::close(savedOut_);
  ::close(slave_);
  ::close(master_);
  if (oldType_) {
    ::setenv("TERM", oldType_->c_str(), 1);
  } else {
    ::unsetenv("TERM");
  }
  vterm_free(vterm_);
}

void RedirectedTerminal::Resize(int rows, int columns) {
  Drain();
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
  vterm_set_size(vterm_, rows, columns);
}

void RedirectedTerminal::Type(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string RedirectedTerminal::Drain() {
  std::string bytes;
  pollfd output{master_, POLLIN, 0};
  while (::poll(&output, 1, 50) > 0) {
    char buffer[8192];
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  return bytes;
}

void RedirectedTerminal::CellAt(int row, int column, VTermScreenCell& cell) const {
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
}

std::pair<int, int> RedirectedTerminal::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return {position.row + 1, position.col + 1};
}

}  // namespace travo
