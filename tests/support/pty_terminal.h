#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace travo {

// Runs a program in a pseudo-terminal and reads what it shows back through
// libvterm, a real terminal emulator. Rows and columns are 1-based.
class PtyTerminal {
 public:
  struct Options {
    std::vector<std::string> arguments;
    // Set in the child on top of the test's own environment.
    std::vector<std::pair<std::string, std::string>> environment;
    int rows = 25;
    int columns = 80;
    bool outputToDevNull = false;  // standard output not a terminal
    // Shown before the program starts, to see that the program gives it back.
    std::string shellText = "shell prompt $ ";
  };

  PtyTerminal(const std::string& executable, const Options& options);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  void Send(std::string_view bytes);
  // Feeds whatever the program writes within `seconds` to the emulator.
  void Pump(double seconds);
  // Pumps until `condition` holds; false when `timeoutSeconds` pass first.
  bool WaitFor(const std::function<bool()>& condition, double timeoutSeconds);
  // The exit status, 128 + the signal number when a signal ended it; nothing
  // when it still runs after `timeoutSeconds`.
  std::optional<int> WaitForExit(double timeoutSeconds);
  void Resize(int rows, int columns);
  // Closes the terminal under the program, as when its window is closed.
  void HangUp();

  pid_t Pid() const { return pid_; }
  // Stopped by a signal (state T in /proc).
  bool IsStopped() const;
  std::string RowText(int row) const;  // UTF-8
  // The UTF-8 text of `length` cells from (row, column).
  std::string TextAt(int row, int column, int length) const;
  char32_t Glyph(int row, int column) const;
  // Palette index, or -1 for the terminal's default colour.
  int Foreground(int row, int column) const;
  int Background(int row, int column) const;
  bool Bold(int row, int column) const;
  bool Blink(int row, int column) const;
  bool AltScreen() const { return altScreen_; }
  // The terminal's line settings as the program left them: echo and lines
  // (canonical mode) on, as a shell has them.
  bool EchoesLines() const;
  bool CursorVisible() const { return cursorVisible_; }
  // libvterm's VTERM_PROP_CURSORSHAPE_*: 1 block, 2 underline, 3 bar.
  int CursorShape() const { return cursorShape_; }
  bool CursorBlinks() const { return cursorBlinks_; }
  int Bells() const { return bells_; }
  std::pair<int, int> CursorPosition() const;
  // Every byte the program wrote.
  const std::string& Output() const { return output_; }
  // Monotonic seconds at which the last chunk of output was read, before the
  // emulator took it in.
  double LastReadAt() const { return lastReadAt_; }
  // The whole screen as text, one line per row, for failure messages.
  std::string ScreenText() const;

 private:
  void Feed(const char* bytes, std::size_t length);
  bool ReadSome(int timeoutMilliseconds);

  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> exitStatus_;
  int rows_;
  int columns_;
  bool altScreen_ = false;
  bool cursorVisible_ = true;
  int cursorShape_ = 1;
  bool cursorBlinks_ = true;
  int bells_ = 0;
  double lastReadAt_ = 0;
  std::string output_;

  friend struct PtyCallbacks;
};

}  // namespace travo
