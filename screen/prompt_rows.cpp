#include "screen/prompt_rows.h"

#include <string>

#include "context/system.h"
#include "graphic/frames.h"
#include "graphic/screen_ops.h"

namespace travo {

void ClearSpan(System& sys, int row, int left, int right, WindowSlot slot) {
  SetColour(sys, sys.colours.boxColour[slot]);
  LocateCursor(sys, row, left);
  PrintAtCursor(sys, std::string(right - left + 1 > 0 ? right - left + 1 : 0, ' '));
}

void ClearPromptRows(System& sys, WindowSlot slot) {
  for (int row = 11; row <= 14; ++row) ClearSpan(sys, row, 30, 60, slot);
}

void ShowPleaseWait(System& sys, std::string_view title) {
  OpenWindow(sys, title, {.left = 32, .top = 11, .right = 48, .bottom = 13}, Interior::kClear,
             WindowSlot::kMessageBox);
  WriteAt(sys, sys.colours.warningColour[WindowSlot::kMessageBox], 12, 35, "PLEASE WAIT");
  // What follows holds the program without waiting for a key.
  sys.display.Present();
}

}  // namespace travo
