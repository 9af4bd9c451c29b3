#include "screen/memory_window.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "context/system.h"
#include "formats/number_text.h"
#include "graphic/frames.h"
#include "graphic/screen_ops.h"
#include "key/key_table.h"
#include "sub1/row_buffer.h"

namespace travo {

namespace {

constexpr WindowSlot kSlot = WindowSlot::kMemoryWindow;
// Nine digits fill the inside of the window; a tenth would overwrite its frame.
constexpr std::int64_t kLargestShown = 999'999'999;

std::string FigureText(std::int64_t bytes) {
  return NumberText(static_cast<int>(std::clamp<std::int64_t>(bytes, -99'999'999, kLargestShown)));
}

}  // namespace

void ShowMemory(System& sys) {
  SavedRows saved(sys, 1, 9);
  OpenWindow(sys, " MEMORY ", {.left = 3, .top = 1, .right = 23, .bottom = 8}, Interior::kClear, kSlot);
  const ColourAttr info = sys.colours.infoColour[kSlot];
  WriteAt(sys, sys.colours.questionColour[kSlot], 8, 5, "Press [ESC]");
  const MemoryFigures figures = sys.memory.Figures();
  WriteAt(sys, info, 3, 5, "Stack : " + FigureText(figures.stackLeft));
  WriteAt(sys, info, 4, 5, "String: " + FigureText(figures.freeStringSpace));
  WriteAt(sys, info, 5, 5, "Memory: " + FigureText(figures.freeTableSpace));
  WriteAt(sys, info, 6, 5, "Files : " + NumberText(static_cast<double>(sys.state.wordCapacity)));
  // Any key closes it, whatever the window says.
  WaitForKey(sys, {.keepCase = true, .pollOnce = true}, kSlot, NothingKey::kTaken);
}

}  // namespace travo
