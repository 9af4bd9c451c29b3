#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "context/hot_keys.h"
#include "context/window_slot.h"

namespace travo {

struct System;

// Waits for a key while the marquee scrolls; after two to five quiet minutes
// the idle screen runs until a key is pressed.
void WaitWithMarquee(System& sys, std::string& key, std::int16_t& scan, bool& idleShown,
                     std::string_view marqueeText, WindowSlot& slot, bool inDrill);

// One step of the marquee, at most every tenth of a second.
void MarqueeStep(System& sys, std::string_view marqueeText);

// The digit of the minute at which the idle screen starts, entering at `minute`.
int IdleTriggerDigit(int minute);

}  // namespace travo
