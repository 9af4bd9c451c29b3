#pragma once

#include <string>

namespace travo {

struct System;

// What lives through all passes of one drill.
struct DrillRun {
  std::string marks;       // see drill_range.h
  int missedPassSize = 0;  // 0 in the first pass, else the misses of the pass before
};

struct PassResult {
  bool drillEnded = false;  // the user left the drill in the middle of the pass
  int missed = 0;
};

// Drills `size` words: random fresh entries in the first pass, the entries
// marked missed in entry order in a missed-word pass.
PassResult RunPass(System& sys, DrillRun& run, int size);

}  // namespace travo
