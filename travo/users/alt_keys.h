#pragma once

#include <cstdint>

namespace travo {

struct System;

// Lists the alternate-key files of the current directory (once, at start).
void ListAltKeyFiles(System& sys);
// Loads the table chosen by option 8.
void LoadAltKeyTable(System& sys);

}  // namespace travo
