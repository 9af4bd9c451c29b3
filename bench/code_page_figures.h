#pragma once

#include <string>
#include <vector>

namespace travo::bench {

// What choosing a code page costs at start-up, for each page.
struct CodePageFigures {
  int number = 0;
  int repetitions = 0;
  // The best of the repetitions: the table from iconv with its capitals, and
  // the window's 256 glyphs from both font files (0 when not measured).
  double makeMs = 0;
  double fontMs = 0;
  int glyphsFromUnifont = 0;  // codes the console font lacks
};

// Every code page the program knows, in this process; the fonts only where
// they are installed (`fontsMeasured` says whether they were).
bool MeasureCodePages(int repetitions, std::vector<CodePageFigures>& figures, bool& fontsMeasured,
                      std::string& failure);

}  // namespace travo::bench
