/*
 * Checks how PC text attributes turn into terminal colours and flags. The first test pins the
 * reordering of the 16 colours alone. The second runs attribute bytes through LookOf at three
 * colour depths and compares the fields of the result.
 */
#include "platform/terminal/colour_mapping.h"

#include <gtest/gtest.h>

#include <set>

namespace travo {
namespace {

TEST(ColourMappingTest, PcColourOrderBecomesAnsiOrder) {
  // PC numbers keep blue in bit 0 and red in bit 2, ANSI numbers the reverse, so those two bits
  // swap while green and the bright bit stay: 1 becomes 4, 6 becomes 3, 12 becomes 9.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColourOf(pc), expected[pc]) << "PC colour " << pc;
}

struct LookCase {
  int attribute;
  ColourDepth depth;
  TerminalLook look;
};

TEST(ColourMappingTest, AttributesOnEachKindOfTerminal) {
  using D = ColourDepth;
  // Bit 7 of the attribute is blink, bits 4 to 6 the background, the low four bits the foreground.
  // With eight colours a bright foreground becomes bold: 0x9C has foreground 12, ANSI 9, shown as
  // 1 with bold.
  const LookCase cases[] = {
      // foreground, background, bold, blink, reverse, underline, invisible
      {0x1E, D::kSixteenColours, {11, 4, false, false, false, false, false}},  // yellow on blue
      {0x4F, D::kSixteenColours, {15, 1, false, false, false, false, false}},  // white on red
      {0x70, D::kSixteenColours, {0, 7, false, false, false, false, false}},
      {0xCF, D::kSixteenColours, {15, 1, false, true, false, false, false}},  // blinking
      {0x36, D::kSixteenColours, {3, 6, false, false, false, false, false}},  // brown on cyan
      {0x08, D::kSixteenColours, {8, 0, false, false, false, false, false}},
      {0x1E, D::kEightColours, {3, 4, true, false, false, false, false}},
      {0x4F, D::kEightColours, {7, 1, true, false, false, false, false}},
      {0x17, D::kEightColours, {7, 4, false, false, false, false, false}},
      {0x9C, D::kEightColours, {1, 4, true, true, false, false, false}},  // light red on blue
      {0x07, D::kMonochrome, {7, 0, false, false, false, false, false}},
      {0x0F, D::kMonochrome, {7, 0, true, false, false, false, false}},
      {0x70, D::kMonochrome, {7, 0, false, false, true, false, false}},
      {0xF0, D::kMonochrome, {7, 0, false, true, true, false, false}},
      {0x01, D::kMonochrome, {7, 0, false, false, false, true, false}},
      {0x09, D::kMonochrome, {7, 0, true, false, false, true, false}},
      {0x00, D::kMonochrome, {7, 0, false, false, false, false, true}},
      {0x87, D::kMonochrome, {7, 0, false, true, false, false, false}},
  };
  for (const LookCase& c : cases) {
    const TerminalLook look = LookOf(static_cast<std::uint8_t>(c.attribute), c.depth);
    // The attribute is printed in decimal, so a failure in the 0x1E row reads 30.
    SCOPED_TRACE(testing::Message() << "attribute " << c.attribute << " depth " << static_cast<int>(c.depth));
    // The 7 and 0 in the monochrome rows are fillers, as only the flags are compared there.
    if (c.depth != D::kMonochrome) {
      EXPECT_EQ(look.foreground, c.look.foreground);
      EXPECT_EQ(look.background, c.look.background);
    }
    EXPECT_EQ(look.bold, c.look.bold);
    EXPECT_EQ(look.blink, c.look.blink);
    EXPECT_EQ(look.reverse, c.look.reverse);
    EXPECT_EQ(look.underline, c.look.underline);
    EXPECT_EQ(look.invisible, c.look.invisible);
  }
}

}  // namespace
}  // namespace travo
