#pragma once

#include <string>

namespace travo::bench {

struct ListFileFigures {
  int entries = 0;
  int repetitions = 0;
  double readMs = 0;  // the best of the repetitions, each
  double sortMs = 0;
  double writeMs = 0;
};

// ReadListFile, SortWordList and WriteListFile of a list of `entries` random
// words with alternates, in this process, on a temporary folder.
bool MeasureListFiles(int entries, int repetitions, ListFileFigures& figures, std::string& failure);

}  // namespace travo::bench
