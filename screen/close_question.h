#pragma once

namespace travo {

struct System;

// The question the window's close button asks when ending now would lose
// something; true when the user answers Y.
bool AskExitWithoutSaving(System& sys);

}  // namespace travo
