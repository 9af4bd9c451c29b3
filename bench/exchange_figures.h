#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace travo::bench {

struct ExchangeFigures {
  int pairs = 0;
  int entries = 0;
  int repetitions = 0;
  // The best of the repetitions, each: the whole command (read the file,
  // convert, replace the output atomically) and the conversion alone.
  double importMs = 0;
  double exportMs = 0;
  double importConversionMs = 0;
  double exportConversionMs = 0;
};

// "travo import" of a UTF-8 TSV of `pairs` pairs with accents, then "travo
// export" of the list it gave, in this process, on a temporary folder. The
// list must fit the trainer: 2500 pairs are its 5000 entries.
bool MeasureExchange(int pairs, int repetitions, ExchangeFigures& figures, std::string& failure);

// The peak resident memory of the travo executable importing a file of one
// line of `bytes` bytes (a field far longer than any entry, refused), as the
// kernel counts it for the child.
struct ImportMemoryFigures {
  std::size_t inputBytes = 0;
  double peakMegabytes = 0;  // of 1,000,000 bytes
  double timesInput = 0;
};
bool MeasureImportPeakMemory(std::size_t bytes, ImportMemoryFigures& figures, std::string& failure);

// One line of the figure table.
struct ExchangeRow {
  std::string name;
  std::string value;
  std::string detail;
};

// travo import of the flash-card programs' own files (a KVTML file of 5000
// entries, an Anki package of 5000 notes) and of a 50 MB text file of many
// short lines: the time in this process and the executable's peak memory.
bool MeasureDeckImports(std::vector<ExchangeRow>& rows, std::string& failure);

}  // namespace travo::bench
