#pragma once

namespace travo {

struct System;

// Alphabetizes the word list by pairs (a main word with the "^" entry after
// it), in code page byte order; every further "^" entry moves with its word,
// and pairs that compare equal keep their order. Alternates before the first
// main word belong to none and are dropped. Does nothing, and leaves
// listNeedsSort set, when the table space is short.
void SortWordList(System& sys);

}  // namespace travo
