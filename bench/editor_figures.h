#pragma once

#include <string>

namespace travo::bench {

struct EditorFigures {
  double helpLineBytesPerStep = 0;  // the help text scrolling on row 25, 10 steps a second
  int arrowKeys = 0;
  double bytesPerArrow = 0;
  double floorPerArrow = 0;  // the least that shows the same changes
  std::size_t mostBytesForArrow = 0;
  int typedKeys = 0;
  double bytesPerTypedKey = 0;
  double floorPerTypedKey = 0;
  std::size_t mostBytesForTypedKey = 0;
};

// Opens the list editor on a loaded list and sends `keys` arrow keys, then
// `keys` typed characters, one at a time, counting the bytes each brings.
bool MeasureEditorKeys(const std::string& driveFolder, int keys, EditorFigures& figures,
                       std::string& failure);

}  // namespace travo::bench
