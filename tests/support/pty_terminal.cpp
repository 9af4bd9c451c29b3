#include "support/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/code_pages/cp437.h"

namespace travo {

struct PtyCallbacks {
  static int SetTermProp(VTermProp property, VTermValue* value, void* user) {
    auto* terminal = static_cast<PtyTerminal*>(user);
    if (property == VTERM_PROP_ALTSCREEN) terminal->altScreen_ = value->boolean != 0;
    if (property == VTERM_PROP_CURSORVISIBLE) terminal->cursorVisible_ = value->boolean != 0;
    if (property == VTERM_PROP_CURSORSHAPE) terminal->cursorShape_ = value->number;
    if (property == VTERM_PROP_CURSORBLINK) terminal->cursorBlinks_ = value->boolean != 0;
    return 1;
  }
  static int Bell(void* user) {
    ++static_cast<PtyTerminal*>(user)->bells_;
    return 1;
  }
  static void Output(const char* bytes, std::size_t length, void* user) {
    // Answers to the program's queries go back to it.
    const int master = static_cast<PtyTerminal*>(user)->master_;
    while (length > 0) {
      const ssize_t written = ::write(master, bytes, length);
      if (written < 0 && errno == EAGAIN) {
        pollfd room{master, POLLOUT, 0};
        if (::poll(&room, 1, 1000) <= 0) return;
        continue;
      }
      if (written <= 0) return;
      bytes += written;
      length -= static_cast<std::size_t>(written);
    }
  }
};

namespace {

constexpr VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, PtyCallbacks::SetTermProp, PtyCallbacks::Bell, nullptr, nullptr, nullptr};

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PtyTerminal::PtyTerminal(const std::string& executable, const Options& options)
    : rows_(options.rows), columns_(options.columns) {
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_output_set_callback(vterm_, PtyCallbacks::Output, this);
  vterm_screen_reset(screen_, 1);
  Feed(options.shellText.data(), options.shellText.size());

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  std::vector<std::string> argumentCopies = options.arguments;
  std::vector<char*> argv;
  std::string program = executable;
  argv.push_back(program.data());
  for (std::string& argument : argumentCopies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ > 0) ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  if (pid_ == 0) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);  // the crash tests crash on purpose
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
    if (options.outputToDevNull) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
}

PtyTerminal::~PtyTerminal() {
  if (pid_ > 0 && !exitStatus_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  vterm_free(vterm_);
}

void PtyTerminal::Feed(const char* bytes, std::size_t length) {
  output_.append(bytes, length);
  vterm_input_write(vterm_, bytes, length);
}

bool PtyTerminal::ReadSome(int timeoutMilliseconds) {
  if (master_ < 0) return false;
  pollfd output{master_, POLLIN, 0};
  if (::poll(&output, 1, timeoutMilliseconds) <= 0) return false;
  char buffer[8192];
  const ssize_t got = ::read(master_, buffer, sizeof buffer);
  if (got <= 0) return false;  // EIO once the program has gone
  lastReadAt_ = Seconds();
  Feed(buffer, static_cast<std::size_t>(got));
  return true;
}

void PtyTerminal::Send(std::string_view bytes) {
  // What the program writes meanwhile is read as it comes: a program blocked
  // on a full terminal would stop reading its keyboard.
  while (!bytes.empty() && master_ >= 0) {
    pollfd both{master_, POLLIN | POLLOUT, 0};
    if (::poll(&both, 1, 1000) < 0 && errno != EINTR) return;
    if ((both.revents & POLLIN) != 0) ReadSome(0);
    if ((both.revents & POLLOUT) == 0) {
      if ((both.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return;
      continue;
    }
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void PtyTerminal::Pump(double seconds) {
  const double end = Seconds() + seconds;
  for (double now = Seconds(); now < end; now = Seconds()) {
    if (!ReadSome(static_cast<int>((end - now) * 1000) + 1) && exitStatus_) return;
  }
}

bool PtyTerminal::WaitFor(const std::function<bool()>& condition, double timeoutSeconds) {
  const double end = Seconds() + timeoutSeconds;
  while (!condition()) {
    if (Seconds() >= end) return false;
    ReadSome(20);
  }
  return true;
}

std::optional<int> PtyTerminal::WaitForExit(double timeoutSeconds) {
  const double end = Seconds() + timeoutSeconds;
  while (!exitStatus_) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exitStatus_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
      break;
    }
    if (Seconds() >= end) return std::nullopt;
    if (!ReadSome(10) && master_ < 0) ::poll(nullptr, 0, 10);
  }
  while (ReadSome(0)) {
  }
  return exitStatus_;
}

void PtyTerminal::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  vterm_set_size(vterm_, rows, columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

bool PtyTerminal::EchoesLines() const {
  termios mode{};
  return ::tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ECHO) != 0 && (mode.c_lflag & ICANON) != 0;
}

bool PtyTerminal::IsStopped() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t afterName = line.rfind(')');
  return afterName != std::string::npos && afterName + 2 < line.size() && line[afterName + 2] == 'T';
}

void PtyTerminal::HangUp() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

namespace {

VTermScreenCell CellAt(VTermScreen* screen, int row, int column) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

int IndexOf(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return -1;
  }
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

}  // namespace

char32_t PtyTerminal::Glyph(int row, int column) const {
  const VTermScreenCell cell = CellAt(screen_, row, column);
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

std::string PtyTerminal::RowText(int row) const { return TextAt(row, 1, columns_); }

std::string PtyTerminal::TextAt(int row, int column, int length) const {
  std::string text;
  for (int i = 0; i < length && column + i <= columns_; ++i) AppendUtf8(text, Glyph(row, column + i));
  return text;
}

std::string PtyTerminal::ScreenText() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) text += RowText(row) + "\n";
  return text;
}

int PtyTerminal::Foreground(int row, int column) const {
  return IndexOf(CellAt(screen_, row, column).fg, true);
}

int PtyTerminal::Background(int row, int column) const {
  return IndexOf(CellAt(screen_, row, column).bg, false);
}

bool PtyTerminal::Bold(int row, int column) const { return CellAt(screen_, row, column).attrs.bold != 0; }

bool PtyTerminal::Blink(int row, int column) const { return CellAt(screen_, row, column).attrs.blink != 0; }

std::pair<int, int> PtyTerminal::CursorPosition() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return {position.row + 1, position.col + 1};
}

}  // namespace travo
