#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "context/hot_keys.h"
#include "context/window_slot.h"
#include "key/key_press.h"

namespace travo {

struct System;

// Waits for a key while the marquee scrolls; after two to five quiet minutes
// the idle screen runs until a key is pressed. A key that ends the idle screen
// comes back as a character only: an extended key then gives no key.
void WaitWithMarquee(System& sys, KeyPress& key, bool& idleShown, std::string_view marqueeText,
                     WindowSlot& slot, bool inDrill);

// One step of the marquee, at most every tenth of a second.
void MarqueeStep(System& sys, std::string_view marqueeText);

// The digit of the minute at which the idle screen starts, entering at `minute`.
int IdleTriggerDigit(int minute);

}  // namespace travo
