#pragma once

namespace travo {

struct System;

// Re-creates the word list with indices 0 to the rounded word capacity.
void ClearWordList(System& sys);

}  // namespace travo
