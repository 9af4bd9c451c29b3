#pragma once

namespace travo {

struct System;

// Alphabetizes the word list by pairs (a main word with the "^" entry after
// it), in code page byte order. Alternates without a main word are dropped.
// Does nothing, and leaves listNeedsSort set, when the table space is short.
void SortWordList(System& sys);

}  // namespace travo
