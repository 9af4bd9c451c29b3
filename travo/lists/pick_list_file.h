#pragma once

#include <string>

namespace travo {

struct System;

// The full-screen picker of the list files of the data drive. Returns the
// chosen name with ".LST" (such as BEELIST.LST), or "" when the user left
// with Esc or the drive was not ready. Leaves status.helpLineText set.
std::string PickListFile(System& sys);

}  // namespace travo
