#pragma once

namespace travo {

struct System;

// Fills the key reader's table with the windows of F1, F2, Alt-M and Alt-C
// and the drill clock.
void InstallHotKeys(System& sys);

}  // namespace travo
