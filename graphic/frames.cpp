#include "graphic/frames.h"

#include <string>

#include "context/system.h"
#include "graphic/screen_ops.h"

namespace travo {

namespace {

std::string Repeat(char c, int count) { return std::string(count > 0 ? count : 0, c); }

void DrawTopLine(System& sys, int left, int top, int right, ColourAttr boxAttr) {
  WriteAt(sys, boxAttr, top, left,
          glyph::kTopLeft + Repeat(glyph::kHorizontal, right - left - 1) + glyph::kTopRight);
}

void DrawBottomLine(System& sys, int left, int bottom, int right, ColourAttr boxAttr) {
  WriteAt(sys, boxAttr, bottom, left,
          glyph::kBottomLeft + Repeat(glyph::kHorizontal, right - left - 1) + glyph::kBottomRight);
}

void DrawFilledSide(System& sys, int left, int row, int right, ColourAttr boxAttr) {
  WriteAt(sys, boxAttr, row, left, glyph::kVertical + Repeat(' ', right - left - 1) + glyph::kVertical);
}

}  // namespace

void WriteCentred(System& sys, std::string_view text, int row, ColourAttr colour) {
  WriteAt(sys, colour, row, 40 - static_cast<int>(text.size()) / 2, text);
}

void DrawFrame(System& sys, std::string_view title, Box box, Interior interior, ColourAttr boxAttr,
               ColourAttr titleAttr) {
  const auto [left, top, right, bottom] = box;
  DrawTopLine(sys, left, top, right, boxAttr);
  if (!title.empty()) {
    WriteAt(sys, titleAttr, top, left + (right - left) / 2 - static_cast<int>(title.size()) / 2 + 1, title);
  }
  for (int row = top + 1; row <= bottom - 1; ++row) {
    if (interior == Interior::kClear) {
      DrawFilledSide(sys, left, row, right, boxAttr);
    } else {
      WriteAt(sys, boxAttr, row, left, std::string(1, glyph::kVertical));
      WriteAt(sys, boxAttr, row, right, std::string(1, glyph::kVertical));
    }
  }
  DrawBottomLine(sys, left, bottom, right, boxAttr);
}

void DrawSlotFrame(System& sys, std::string_view title, Box box, Interior interior, WindowSlot slot) {
  DrawFrame(sys, title, box, interior, sys.colours.boxColour[slot], sys.colours.titleColour[slot]);
}

void DrawWindow(System& sys, std::string_view title, Box box, Interior interior, ColourAttr boxAttr,
                ColourAttr titleAttr, ColourAttr shadowAttr, Shadow shadow) {
  const auto [left, top, right, bottom] = box;
  const bool solid = shadow == Shadow::kSolid;
  std::string sideShadow = solid ? std::string(1, glyph::kBlock) : Repeat(glyph::kShade, 2);
  DrawTopLine(sys, left, top, right, boxAttr);
  if (!title.empty()) {
    WriteAt(sys, titleAttr, top, left + (right - left + 1) / 2 - static_cast<int>(title.size()) / 2, title);
  }
  if (interior == Interior::kClear) {
    for (int row = top + 1; row <= bottom - 1; ++row) {
      DrawFilledSide(sys, left, row, right, boxAttr);
      WriteAt(sys, shadowAttr, row, right + 1, sideShadow);
    }
  }
  DrawBottomLine(sys, left, bottom, right, boxAttr);
  WriteAt(sys, shadowAttr, bottom, right + 1, sideShadow);
  if (solid) {
    WriteAt(sys, shadowAttr, bottom + 1, left + 1, Repeat(glyph::kUpperHalf, right - left + 1));
  } else {
    WriteAt(sys, shadowAttr, bottom + 1, left + 2, Repeat(glyph::kShade, right - left + 1));
  }
}

void OpenWindow(System& sys, std::string_view title, Box box, Interior interior, WindowSlot slot) {
  DrawWindow(sys, title, box, interior, sys.colours.boxColour[slot], sys.colours.titleColour[slot],
             sys.colours.shadowColour[slot], Shadow::kShade);
}

void DrawTitleDivider(System& sys, int row, ColourAttr colour) {
  WriteAt(sys, colour, row, 3, glyph::kTeeRight + Repeat(glyph::kHorizontal, 74) + glyph::kTeeLeft);
}

}  // namespace travo
