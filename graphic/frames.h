#pragma once

#include <string_view>

#include "context/colour_scheme.h"

namespace travo {

struct System;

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

void WriteCentred(System& sys, std::string_view text, int row, ColourAttr colour);
void DrawFrame(System& sys, std::string_view title, int left, int top, int right, int bottom, int fill,
               ColourAttr boxAttr, ColourAttr titleAttr);
void DrawSlotFrame(System& sys, std::string_view title, int left, int top, int right, int bottom, int fill,
                   int slot);
// `style` "1" draws the solid shadow, anything else the shade.
void DrawWindow(System& sys, std::string_view title, int left, int top, int right, int bottom, int fill,
                ColourAttr boxAttr, ColourAttr titleAttr, ColourAttr shadowAttr, std::string_view style);
void OpenWindow(System& sys, std::string_view title, int left, int top, int right, int bottom, int fill,
                int slot);
// The divider under a screen title: a tee, 74 lines, a tee, on columns 3 to 78.
void DrawTitleDivider(System& sys, int row, ColourAttr colour);

}  // namespace travo
