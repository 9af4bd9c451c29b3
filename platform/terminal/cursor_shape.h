#pragma once

#include <string_view>

namespace travo {

// The PC cursor's block (its first and last scan line) as terminals can
// show it: an underline, a block, and the Linux console's sizes between.
enum class CursorShape { kUnderline, kLowerThird, kLowerHalf, kTwoThirds, kBlock };

// By the scan lines the block covers: two lines (the PC's underline, 6-7 or
// 13-14) stay an underline, 0-13 is a block whatever the font's height.
CursorShape CursorShapeOf(int topLine, int bottomLine);

// How a terminal is told the shape, if at all.
enum class ShapeControl {
  kNone,
  kTerminfo,      // its Ss and Se
  kDecscusr,      // "CSI n SP q", which terminfo does not list for every terminal that takes it
  kLinuxConsole,  // "CSI ? n c"
};
ShapeControl ShapeControlFor(std::string_view terminalName, bool hasShapeCapability);

// The blinking forms, as a PC's cursor blinks: 1 block, 3 underline.
int DecscusrParameter(CursorShape shape);
// The console's sizes 2 (underline) to 6 (block).
int LinuxCursorSize(CursorShape shape);

}  // namespace travo
