#pragma once

#include <vterm.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace travo {

// Standard input and output on a fresh 80x25 pseudo-terminal for the life of
// the object, read back through libvterm. Nothing may be printed meanwhile:
// it would go to the pty, so checks come after the object is gone or use
// values copied out.
class RedirectedTerminal {
 public:
  explicit RedirectedTerminal(const char* type);
  ~RedirectedTerminal();
  RedirectedTerminal(const RedirectedTerminal&) = delete;
  RedirectedTerminal& operator=(const RedirectedTerminal&) = delete;

  bool ok() const { return ok_; }
  int slave() const { return slave_; }

  // Makes the terminal `rows` by `columns`, as a window resized does (the
  // program hears of it only from SIGWINCH, which is not sent here).
  void Resize(int rows, int columns);
  // Types bytes on the terminal's keyboard.
  void Type(std::string_view bytes);
  // What the program wrote since the last call; also fed to the emulator.
  std::string Drain();
  void CellAt(int row, int column, VTermScreenCell& cell) const;
  std::pair<int, int> Cursor() const;

 private:
  bool ok_ = false;
  int master_ = -1;
  int slave_ = -1;
  int savedIn_ = -1;
  int savedOut_ = -1;
  std::optional<std::string> oldType_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
};

}  // namespace travo
