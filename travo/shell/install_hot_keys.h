#pragma once

namespace travo {

struct System;

// Fills the key reader's table with the windows of F1, F2, Alt-M and Alt-C,
// the drill clock and the answer to the window's close button.
void InstallHotKeys(System& sys);

}  // namespace travo
