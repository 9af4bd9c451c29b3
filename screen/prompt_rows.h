#pragma once

#include <string_view>

#include "context/window_slot.h"

namespace travo {

struct System;

// Blanks row `row` from `left` to `right` through the cursor in boxColour[slot].
void ClearSpan(System& sys, int row, int left, int right, WindowSlot slot);
// Blanks rows 11 to 14, columns 30 to 60: the "PLEASE WAIT" box with its shadow.
void ClearPromptRows(System& sys, WindowSlot slot);
// The "PLEASE WAIT" box, shown at once: a long step follows.
void ShowPleaseWait(System& sys, std::string_view title);

}  // namespace travo
