/*
 * Checks the text form of the colour settings: a line of four screen values, then one line of
 * seven values for each slot. ColourFileText writes it up to a chosen slot, and
 * ApplyColourFileText lays a text over values that already exist, so whatever the text lacks or
 * spoils keeps its old value. The tests therefore start mostly from known numbers and look at what
 * changed.
 */
#include "formats/colour_file_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace travo {
namespace {

// Each value tells its own place: slot 20, role 6 holds 206. With seven roles a slot stays below
// the next ten, so no two slot values are equal and a misplaced one shows.
ColourFileValues Numbered() {
  ColourFileValues values;
  values.screen = {1, 30, 30, 111};
  for (std::size_t slot = 0; slot < values.slots.size(); ++slot) {
    for (std::size_t role = 0; role < values.slots[slot].size(); ++role) {
      values.slots[slot][role] = static_cast<std::int16_t>(10 * slot + role);
    }
  }
  return values;
}

TEST(ColourFileText, WritesTheScreenLineThenOneLinePerSlotUpToTheLast) {
  const ColourFileValues values = Numbered();
  EXPECT_EQ(ColourFileText(values, 1), "1,30,30,111\r\n0,1,2,3,4,5,6\r\n10,11,12,13,14,15,16\r\n");
  // The argument is the last slot to write, so -1 leaves just the screen line and 99 stops at slot
  // 20: 1 + 21 = 22 lines.
  EXPECT_EQ(ColourFileText(values, -1), "1,30,30,111\r\n");
  const std::string all = ColourFileText(values, 99);
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 22);
  EXPECT_TRUE(all.ends_with("\r\n200,201,202,203,204,205,206\r\n"));
}

TEST(ColourFileText, ReadsWhatItWritesAndKeepsWhatATextLacks) {
  struct Case {
    const char* name;
    std::string bytes;
    std::array<std::int16_t, 4> screen;
    std::array<std::int16_t, kColourFileRoles> slotOne;
    std::int16_t lastWarning;
  };
  // Fills slot 0, so that the numbers after it fall into slot 1, the one compared.
  const std::string rest = "0,1,2,3,4,5,6\r\n";
  // A field that cannot be used still takes up its place: "1,x,3" sets roles 0 and 2 and leaves
  // role 1 at 11. 99999 does not fit 16 bits and is passed over, while -32768 just fits.
  const Case cases[] = {
      {"empty", "", {1, 30, 30, 111}, {10, 11, 12, 13, 14, 15, 16}, 206},
      {"screen line only", "0,7,7,112\r\n", {0, 7, 7, 112}, {10, 11, 12, 13, 14, 15, 16}, 206},
      {"slot cut short", "0,7,7,112\r\n" + rest + "8,9", {0, 7, 7, 112}, {8, 9, 12, 13, 14, 15, 16}, 206},
      {"not numbers and no 16-bit integers",
       "x,99999,-32768,7\r\n" + rest + "1,x,3\r\n",
       {1, 30, -32768, 7},
       {1, 11, 3, 13, 14, 15, 16},
       206},
      {"blanks and line ends between numbers",
       " 2 \r\n 3,4 5\r\n",
       {2, 3, 4, 5},
       {10, 11, 12, 13, 14, 15, 16},
       206},
  };
  for (const auto& c : cases) {
    ColourFileValues values = Numbered();
    ApplyColourFileText(values, c.bytes);
    EXPECT_EQ(values.screen, c.screen) << c.name;
    EXPECT_EQ(values.slots[1], c.slotOne) << c.name;
    EXPECT_EQ(values.slots[20][6], c.lastWarning) << c.name;
  }
  // Starts from default values, so equality here shows that the text carries every value.
  ColourFileValues read;
  ApplyColourFileText(read, ColourFileText(Numbered(), 20));
  EXPECT_EQ(read.screen, Numbered().screen);
  EXPECT_EQ(read.slots, Numbered().slots);
}

TEST(ColourFileText, GroupsBeyondTheLastSlotAreIgnored) {
  std::string text = "1,30,30,111\r\n";
  // Slots 21 to 24 do not exist. Their numbers must neither overwrite slot 20 nor wrap round to
  // slot 0.
  for (int slot = 0; slot < 25; ++slot) text += std::to_string(slot) + ",0,0,0,0,0,0\r\n";
  ColourFileValues values;
  ApplyColourFileText(values, text);
  EXPECT_EQ(values.slots[20][0], 20);
  EXPECT_EQ(values.slots[0][0], 0);
}

}  // namespace
}  // namespace travo
