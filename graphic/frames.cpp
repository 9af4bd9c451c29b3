#include "graphic/frames.h"

#include <string>

#include "graphic/screen_ops.h"

namespace travo {

namespace {

std::string Repeat(char c, int count) { return std::string(count > 0 ? count : 0, c); }

void DrawTopLine(Canvas canvas, int left, int top, int right, ColourAttr boxAttr) {
  WriteAt(canvas, boxAttr, top, left,
          glyph::kTopLeft + Repeat(glyph::kHorizontal, right - left - 1) + glyph::kTopRight);
}

void DrawBottomLine(Canvas canvas, int left, int bottom, int right, ColourAttr boxAttr) {
  WriteAt(canvas, boxAttr, bottom, left,
          glyph::kBottomLeft + Repeat(glyph::kHorizontal, right - left - 1) + glyph::kBottomRight);
}

void DrawFilledSide(Canvas canvas, int left, int row, int right, ColourAttr boxAttr) {
  WriteAt(canvas, boxAttr, row, left, glyph::kVertical + Repeat(' ', right - left - 1) + glyph::kVertical);
}

}  // namespace

void WriteCentred(Canvas canvas, std::string_view text, int row, ColourAttr colour) {
  WriteAt(canvas, colour, row, 40 - static_cast<int>(text.size()) / 2, text);
}

void DrawFrame(Canvas canvas, std::string_view title, Box box, Interior interior, ColourAttr boxAttr,
               ColourAttr titleAttr) {
  const auto [left, top, right, bottom] = box;
  DrawTopLine(canvas, left, top, right, boxAttr);
  if (!title.empty()) {
    WriteAt(canvas, titleAttr, top, left + (right - left) / 2 - static_cast<int>(title.size()) / 2 + 1,
            title);
  }
  for (int row = top + 1; row <= bottom - 1; ++row) {
    if (interior == Interior::kClear) {
      DrawFilledSide(canvas, left, row, right, boxAttr);
    } else {
      WriteAt(canvas, boxAttr, row, left, std::string(1, glyph::kVertical));
      WriteAt(canvas, boxAttr, row, right, std::string(1, glyph::kVertical));
    }
  }
  DrawBottomLine(canvas, left, bottom, right, boxAttr);
}

void DrawSlotFrame(Canvas canvas, std::string_view title, Box box, Interior interior, WindowSlot slot) {
  DrawFrame(canvas, title, box, interior, canvas.colours.boxColour[slot], canvas.colours.titleColour[slot]);
}

void DrawWindow(Canvas canvas, std::string_view title, Box box, Interior interior, ColourAttr boxAttr,
                ColourAttr titleAttr, ColourAttr shadowAttr, Shadow shadow) {
  const auto [left, top, right, bottom] = box;
  const bool solid = shadow == Shadow::kSolid;
  std::string sideShadow = solid ? std::string(1, glyph::kBlock) : Repeat(glyph::kShade, 2);
  DrawTopLine(canvas, left, top, right, boxAttr);
  if (!title.empty()) {
    WriteAt(canvas, titleAttr, top, left + (right - left + 1) / 2 - static_cast<int>(title.size()) / 2,
            title);
  }
  if (interior == Interior::kClear) {
    for (int row = top + 1; row <= bottom - 1; ++row) {
      DrawFilledSide(canvas, left, row, right, boxAttr);
      WriteAt(canvas, shadowAttr, row, right + 1, sideShadow);
    }
  }
  DrawBottomLine(canvas, left, bottom, right, boxAttr);
  WriteAt(canvas, shadowAttr, bottom, right + 1, sideShadow);
  if (solid) {
    WriteAt(canvas, shadowAttr, bottom + 1, left + 1, Repeat(glyph::kUpperHalf, right - left + 1));
  } else {
    WriteAt(canvas, shadowAttr, bottom + 1, left + 2, Repeat(glyph::kShade, right - left + 1));
  }
}

void OpenWindow(Canvas canvas, std::string_view title, Box box, Interior interior, WindowSlot slot) {
  DrawWindow(canvas, title, box, interior, canvas.colours.boxColour[slot], canvas.colours.titleColour[slot],
             canvas.colours.shadowColour[slot], Shadow::kShade);
}

void DrawTitleDivider(Canvas canvas, int row, ColourAttr colour) {
  WriteAt(canvas, colour, row, 3, glyph::kTeeRight + Repeat(glyph::kHorizontal, 74) + glyph::kTeeLeft);
}

}  // namespace travo
