#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/video_memory.h"

namespace travo::testing {

// The `screen` file of a case: 25 rows of what the cells show in UTF-8,
// blanks at the end of a row left off.
std::string ScreenFileText(const VideoMemory& screen);

// Empty when the screen shows what `expected` (a screen file) says; else the
// rows side by side, the differing ones marked, with the first column that differs.
std::string CompareScreen(std::string_view expected, const VideoMemory& actual);

// The `attrs` file of a case: one symbol per cell, a key giving each symbol's
// attribute in hex, "." for a cell that is not checked. `previous` (an attrs
// file or empty) decides which rows are written, which cells stay ".", and
// lends its symbols, so that a regenerated file differs only where the screen does.
std::string AttrFileText(const VideoMemory& screen, std::string_view previous);

// Empty when every checked cell has its attribute; else the marked rows and
// the first differing cell with both attributes spelt out. A malformed
// file is reported the same way.
std::string CompareAttrs(std::string_view expected, const VideoMemory& actual);

// "1E yellow on blue"
std::string DescribeAttr(int attr);

}  // namespace travo::testing
