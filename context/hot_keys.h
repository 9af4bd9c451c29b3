#pragma once

#include <cstdint>
#include <functional>

#include "context/window_slot.h"

namespace travo {

struct System;

// Whether a key is read inside the drill, which keeps its clock running and
// redraws its screen after F2.
enum class DrillMarker : std::int16_t { kNone = -1, kDrill = -2 };
inline constexpr DrillMarker kDrillMarker = DrillMarker::kDrill;
inline constexpr DrillMarker kNoDrillMarker = DrillMarker::kNone;

// What the key reader serves while it waits. The program fills the table at
// start-up, so the reader never names the windows that answer; an empty entry
// leaves the key to the caller.
struct HotKeyHandlers {
  std::function<void(System&)> setupOptions;                         // F1
  std::function<void(System&, DrillMarker drillMarker)> flashSpeed;  // F2
  std::function<void(System&)> memoryWindow;                         // Alt-M
  std::function<void(System&, WindowSlot& slot)> colourEditor;       // Alt-C
  std::function<void(System&)> drillClock;                           // every poll of a drill
  // The window's close button; returns when the program goes on.
  std::function<void(System&)> closeRequest;
};

}  // namespace travo
