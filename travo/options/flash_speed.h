#pragma once

#include <cstdint>

#include "context/hot_keys.h"

namespace travo {

struct System;

// The F2 question; inside the drill it also rewrites the Speed box.
void ChangeFlashSpeed(System& sys, bool inDrill);

}  // namespace travo
