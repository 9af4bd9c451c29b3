#pragma once

namespace travo {

struct System;

// The Alt-M window: stack, string space, memory and word capacity.
void ShowMemory(System& sys);

}  // namespace travo
