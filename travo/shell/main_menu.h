#pragma once

namespace travo {

struct System;

// The hub of the program: runs until the confirmed Quit, then returns the
// exit status. Unexpected errors resume at its top.
int MainMenuLoop(System& sys);

}  // namespace travo
