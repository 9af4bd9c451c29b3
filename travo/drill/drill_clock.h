#pragma once

namespace travo {

struct System;

// The drill's elapsed time at row 4, column 65.
void ShowDrillClock(System& sys);
// Waits `seconds`, keeping the drill clock current.
void WaitWithClock(System& sys, double seconds);

}  // namespace travo
