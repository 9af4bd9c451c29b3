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

// How the key of an attrs file gives its attributes: in hex only, or, for a
// case that runs in the distinct colours (screen_case_colours.h), also by
// the name of the slot's role ("10.box"), which then stands for its attribute.
enum class AttrNaming { kHex, kDistinctColours };

// The `attrs` file of a case: one symbol per cell, a key giving each symbol's
// attribute, "." for a cell that is not checked. `previous` (an attrs file or
// empty) decides which rows are written, which cells stay ".", and lends its
// symbols and how their attributes were written, so that a regenerated file
// differs only where the screen does. A new symbol's attribute is written by
// its name where `naming` gives it one, else in hex.
std::string AttrFileText(const VideoMemory& screen, std::string_view previous,
                         AttrNaming naming = AttrNaming::kHex);

// Empty when every checked cell has its attribute; else the marked rows and
// the first differing cell with both attributes spelt out (and named, where
// `naming` names them). A malformed file is reported the same way.
std::string CompareAttrs(std::string_view expected, const VideoMemory& actual,
                         AttrNaming naming = AttrNaming::kHex);

// "1E yellow on blue"
std::string DescribeAttr(int attr);

}  // namespace travo::testing
