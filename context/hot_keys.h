#pragma once

#include <functional>

#include "context/window_slot.h"

namespace travo {

struct System;

// What the key reader serves while it waits. The program fills the table at
// start-up, so the reader never names the windows that answer; an empty entry
// leaves the key to the caller.
struct HotKeyHandlers {
  std::function<void(System&)> setupOptions;                    // F1
  std::function<void(System&, bool inDrill)> flashSpeed;        // F2
  std::function<void(System&)> memoryWindow;                    // Alt-M
  std::function<void(System&, WindowSlot& slot)> colourEditor;  // Alt-C
  std::function<void(System&)> drillClock;                      // every poll of a drill
  // The window's close button; returns when the program goes on.
  std::function<void(System&)> closeRequest;
};

}  // namespace travo
