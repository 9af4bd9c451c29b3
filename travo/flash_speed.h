#pragma once

#include <cstdint>

namespace travo {

struct System;

// The F2 question; during a drill (marker -2) it also rewrites the Speed box.
void ChangeFlashSpeed(System& sys, std::int16_t drillMarker);

}  // namespace travo
