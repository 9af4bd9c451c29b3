#pragma once

#include <cstdint>

#include "context/colour_scheme.h"

namespace travo {

struct System;

// The Alt-C colour editor; the chosen window number is stored into `slot`.
void EditColours(System& sys, std::int16_t& slot);

// Foreground 0 to 31 (16 and above blinking) on background 0 to 7.
ColourAttr MakeAttr(int foreground, int background);

}  // namespace travo
