#pragma once

#include <cstdint>

namespace travo {

struct System;

// Brings a list file into the word list; quiet loads listFileName
// with loadWordSize without asking.
void LoadList(System& sys, bool quiet);

}  // namespace travo
