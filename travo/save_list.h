#pragma once

#include <cstdint>

namespace travo {

struct System;

// Asks for a file name and writes the word list to it.
void SaveList(System& sys);

}  // namespace travo
