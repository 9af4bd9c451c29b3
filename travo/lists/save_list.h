#pragma once

#include <cstdint>

namespace travo {

struct System;

// Asks for a file name and writes the word list to it.
// True when the list was written.
bool SaveList(System& sys);

}  // namespace travo
