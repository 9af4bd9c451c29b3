#pragma once

#include <string_view>

#include "context/canvas.h"

namespace travo {

// Box-drawing codes of code page 437.
namespace glyph {
inline constexpr char kTopLeft = '\xDA';
inline constexpr char kTopRight = '\xBF';
inline constexpr char kBottomLeft = '\xC0';
inline constexpr char kBottomRight = '\xD9';
inline constexpr char kHorizontal = '\xC4';
inline constexpr char kVertical = '\xB3';
inline constexpr char kShade = '\xB0';
inline constexpr char kBlock = '\xDB';
inline constexpr char kUpperHalf = '\xDF';
inline constexpr char kTeeRight = '\xC3';
inline constexpr char kTeeLeft = '\xB4';
}  // namespace glyph

// A rectangle of the screen by its edges, 1-based and inclusive. Frames name
// their edges; cells elsewhere are (row, column).
struct Box {
  int left;
  int top;
  int right;
  int bottom;
};

// Whether a frame blanks the cells inside it or leaves them as they are.
enum class Interior { kKeep, kClear };
// The shadow of a window: the shade characters, or solid blocks.
enum class Shadow { kShade, kSolid };

void WriteCentred(Canvas canvas, std::string_view text, int row, ColourAttr colour);
void DrawFrame(Canvas canvas, std::string_view title, Box box, Interior interior, ColourAttr boxAttr,
               ColourAttr titleAttr);
void DrawSlotFrame(Canvas canvas, std::string_view title, Box box, Interior interior, WindowSlot slot);
void DrawWindow(Canvas canvas, std::string_view title, Box box, Interior interior, ColourAttr boxAttr,
                ColourAttr titleAttr, ColourAttr shadowAttr, Shadow shadow);
void OpenWindow(Canvas canvas, std::string_view title, Box box, Interior interior, WindowSlot slot);
// The divider under a screen title: a tee, 74 lines, a tee, on columns 3 to 78.
void DrawTitleDivider(Canvas canvas, int row, ColourAttr colour);

}  // namespace travo
