#pragma once

namespace travo {

struct System;
struct DrillRun;

enum class WordEnd { kNext, kDrillEnded };

// The tries of one word: flash, answer, and after two wrong answers the
// correct spelling, the "M" mark and one more flash. Adds a miss to `missed`.
WordEnd DrillOneWord(System& sys, DrillRun& run, int pos, int& missed);

}  // namespace travo
