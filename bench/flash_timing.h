#pragma once

#include <string>
#include <vector>

namespace travo::bench {

struct FlashFigures {
  int speed = 0;  // hundredths of a second
  int flashes = 0;
  double meanShownMs = 0;
  double meanErrorMs = 0;   // shown minus the speed; positive = too long
  double worstErrorMs = 0;  // the largest difference either way, with its sign
};

// Drills `words` words of the first list file at each speed, answering every
// flash wrongly so that each word is flashed three times, and times each flash
// from the terminal's side.
bool MeasureFlashes(const std::string& driveFolder, const std::vector<int>& speeds, int words,
                    std::vector<FlashFigures>& figures, std::string& failure);

}  // namespace travo::bench
