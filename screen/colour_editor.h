#pragma once

#include "context/window_slot.h"

namespace travo {

struct System;

// The Alt-C colour editor; the chosen window number is stored into `slot`.
void EditColours(System& sys, WindowSlot& slot);

}  // namespace travo
