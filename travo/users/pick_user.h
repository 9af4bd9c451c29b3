#pragma once

#include <string>

namespace travo {

struct System;

// The full-screen picker of the user profiles of the current directory. Gives
// back in `name` the chosen or newly typed user name, or "" after Esc; leaves
// `name` as it was when the directory cannot be read or the delete question
// was answered with Esc. Leaves status.helpLineText set.
void PickUser(System& sys, std::string& name);

}  // namespace travo
