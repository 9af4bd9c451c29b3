#pragma once

#include <string>
#include <vector>

namespace travo {

// The lines that ask for a terminal of 80x25 on one of `columns` by `rows`:
// every line fits the width and all fit the height, the request shortened
// and broken between words as the room asks. The size it is now comes last
// when it fits too.
std::vector<std::string> SizeNoticeLines(int columns, int rows);

}  // namespace travo
