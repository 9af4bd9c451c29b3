#pragma once

#include <cstdint>

#include "context/colour_scheme.h"

namespace travo {

struct System;

// The Alt-C colour editor; the chosen window number is stored into `slot`.
void EditColours(System& sys, WindowSlot& slot);

}  // namespace travo
