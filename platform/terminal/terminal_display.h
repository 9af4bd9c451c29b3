#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/terminal/colour_mapping.h"
#include "platform/terminal/terminal_restore.h"
#include "platform/video_memory.h"

namespace travo {

struct TerminalScreen;

// Shows VideoMemory on the terminal through ncursesw. Output only: the
// keyboard is read elsewhere, never through curses.
class TerminalDisplay {
 // Only Open can make one; the key keeps the constructor to it.
  class OpenKey {
    friend class TerminalDisplay;
    OpenKey() = default;
  };

 public:
  TerminalDisplay(OpenKey, std::unique_ptr<TerminalRestore> restore);
  // Takes over the terminal on standard input and output; nothing when it
  // cannot be driven (`problem` says why).
  static std::unique_ptr<TerminalDisplay> Open(std::string& problem);
  ~TerminalDisplay();
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  ColourDepth Depth() const { return depth_; }

  // Brings the terminal up to date with `video`: the cells that changed since
  // the last call and the cursor. Cheap when nothing changed. While the
  // terminal is smaller than 80x25 it asks for more room and waits.
  void Present(const VideoMemory& video);
  void Bell();

 private:
  bool Start(std::string& problem);
  void SetUpColours();
  void UpdateLeaveSequence();
  void FollowResize();
  void WaitUntilLargeEnough();
  void DrawCell(int cellNumber, Cell cell);
  void ShowCursor(const VideoMemory& video);

  std::unique_ptr<TerminalRestore> restore_;
  std::unique_ptr<TerminalScreen> screen_;
  ColourDepth depth_ = ColourDepth::kMonochrome;
  int colours_ = 8;
  int pairs_ = 0;
  int rows_ = 0;
  int columns_ = 0;
  bool repaintAll_ = true;
  std::array<Cell, VideoMemory::kCells> shown_{};
  int cursorRow_ = -1;
  int cursorColumn_ = -1;
  int cursorMode_ = -1;  // curs_set value in use
};

}  // namespace travo
