#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/code_pages/code_page.h"
#include "platform/terminal/cell_writer.h"
#include "platform/terminal/colour_mapping.h"
#include "platform/terminal/terminal_restore.h"
#include "platform/video_memory.h"

namespace travo {

struct TerminalScreen;

// Shows VideoMemory on the terminal: ncursesw sets the terminal up and takes
// it down, the cells go out through a CellWriter. Output only: the keyboard
// is read elsewhere, never through curses.
class TerminalDisplay {
  // Only Open can make one; the key keeps the constructor to it.
  class OpenKey {
    friend class TerminalDisplay;
    OpenKey() = default;
  };

 public:
  TerminalDisplay(OpenKey, std::unique_ptr<TerminalRestore> restore, const CodePage& page);
  // Takes over the terminal on standard input and output, showing each cell
  // as `page` has its code (`page` must outlive the display); nothing when it
  // cannot be driven (`problem` says why).
  static std::unique_ptr<TerminalDisplay> Open(const CodePage& page, std::string& problem);
  ~TerminalDisplay();
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  ColourDepth Depth() const { return depth_; }

  // Brings the terminal up to date with `video`: the cells that changed since
  // the last call and the cursor. Cheap when nothing changed. False while the
  // terminal is smaller than 80x25: it then shows a notice asking for more
  // room instead, and the caller tries again after the next resize.
  bool Present(const VideoMemory& video);
  void Bell();

 private:
  bool Start(std::string& problem);
  void SetUpColours();
  void UpdateLeaveSequence();
  void FollowResize();
  void ShowEnlargeNotice();
  void DrawCell(int cellNumber, Cell cell);
  void RewriteGapBefore(int cellNumber);
  static void Send(std::string_view bytes);

  std::unique_ptr<TerminalRestore> restore_;
  const CodePage& page_;
  std::unique_ptr<TerminalScreen> screen_;
  std::unique_ptr<CellWriter> writer_;
  ColourDepth depth_ = ColourDepth::kMonochrome;
  int rows_ = 0;
  int columns_ = 0;
  bool repaintAll_ = true;
  std::array<Cell, VideoMemory::kCells> shown_{};
  int cursorRow_ = -1;
  int cursorColumn_ = -1;
  int cursorMode_ = -1;  // 0 hidden, 1 normal, 2 very visible
  CursorShape cursorShape_ = CursorShape::kBlock;
  bool noticeShown_ = false;
  bool everShown_ = false;
};

}  // namespace travo
