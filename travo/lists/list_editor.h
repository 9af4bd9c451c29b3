#pragma once

#include <cstdint>

namespace travo {

struct System;

// The Edit/Add List screen.
void ListEditor(System& sys);

}  // namespace travo
