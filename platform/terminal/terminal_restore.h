#pragma once

#include <memory>
#include <string_view>

namespace travo {

struct RestoreState;

// Gives the terminal back in the state the program found it, on every way
// out: normal destruction, any signal whose default is to end the process, a
// crash, a stack overflow included. While one is alive it owns the process's
// handlers for those signals and for SIGWINCH, SIGTSTP and SIGCONT.
class TerminalRestore {
 public:
  // Saves the settings of the terminal `fd` as they are now, before any
  // change, and installs the handlers.
  explicit TerminalRestore(int fd);
  ~TerminalRestore();
  TerminalRestore(const TerminalRestore&) = delete;
  TerminalRestore& operator=(const TerminalRestore&) = delete;

  // The bytes that leave the full-screen mode (attributes off, cursor shown,
  // alternate screen left), written when a signal ends the program.
  void SetLeaveSequence(std::string_view bytes);
  // The bytes that re-enter it after the program was stopped and continued.
  void SetEnterSequence(std::string_view bytes);
  // Takes the terminal's present settings as the program's own, put back
  // after a stop.
  void SaveProgramMode();

  // True once after each change of the window size.
  bool TakeResize();
  // True once after the program was continued from a stop: the screen needs a repaint.
  bool TakeContinued();

  // Writes the leave sequence and puts back the saved settings now.
  void RestoreNow();

 private:
  std::unique_ptr<RestoreState> state_;
};

}  // namespace travo
