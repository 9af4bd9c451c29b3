#pragma once

#include <cstdint>

namespace travo {

struct System;

// Brings a list file into the word list; quiet (non-zero) loads listFileName
// with loadWordSize without asking.
void LoadList(System& sys, std::int16_t quiet);

}  // namespace travo
