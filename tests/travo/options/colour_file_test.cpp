/*
 * Checks the colour scheme file: a first line of four general colours, then one line of seven
 * colours for each window slot. Reading replaces the colours one by one, so whatever the file
 * lacks or holds in unusable form keeps its current value. The tests rely on sys starting with the
 * default scheme, such as 27 for the main menu box.
 */
#include "travo/options/colour_file.h"

#include "screen/default_colours.h"
#include "support/screen_fixture.h"
#include "support/sparse_file.h"

namespace travo {
namespace {

using testing::ScreenTest;
using ColourFile = ScreenTest;

TEST_F(ColourFile, DefaultsLeaveDashedRolesAndSlotTwentyAtZero) {
  // A new System, so nothing the fixture did to sys counts here.
  System fresh(vp.Parts());
  LoadColourDefaults(fresh);
  EXPECT_EQ(fresh.colours.warningColour[WindowSlot::kEditorList], 0);
  EXPECT_EQ(fresh.colours.warningColour[WindowSlot::kMarquee], 0);
  EXPECT_EQ(fresh.colours.boxColour[WindowSlot::kSpare], 0);
  EXPECT_EQ(fresh.colours.warningColour[WindowSlot::kMainMenu], 207);
  EXPECT_EQ(fresh.colours.shadowColour[WindowSlot::kDrillFrame], 56);
}

TEST_F(ColourFile, WritesCommaSeparatedLinesWithCarriageReturns) {
  WriteColourFile(sys, "TRAVO.CLY", 20);
  std::string text = ReadFile('C', "TRAVO.CLY");
  EXPECT_EQ(text.substr(0, 40), "1,30,30,111\r\n27,31,30,29,79,24,207\r\n47,4");
  // One general line and slots 0 to 20 make 22 lines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 22);
  EXPECT_TRUE(text.ends_with("\r\n0,0,0,0,0,0,0\r\n"));
}

TEST_F(ColourFile, RoundTripsAllOneHundredFiftyOneValues) {
  for (int slot = 0; slot < kWindowSlots; ++slot) {
    // Each slot gets its own values, for example box 15 and warning 253 for slot 2, so a mix-up of
    // slots would show in the comparison.
    sys.colours.boxColour[ToWindowSlot(slot)] = static_cast<ColourAttr>(slot * 7 + 1);
    sys.colours.warningColour[ToWindowSlot(slot)] = static_cast<ColourAttr>(255 - slot);
  }
  sys.colours.menuSelectColour = 42;
  WriteColourFile(sys, "TRAVO.CLY", 20);
  // Reads into a second System, which has none of the changed colours, and asks for the file in
  // lower case although it was written in upper case.
  System other(vp.Parts());
  ReadColourFile(other, "travo.cly");
  // The two texts cover 4 + 21 * 7 = 151 values in one comparison.
  EXPECT_EQ(ColourFileText(other, 20), ColourFileText(sys, 20));
  EXPECT_EQ(other.colours.menuSelectColour, 42);
}

TEST_F(ColourFile, AShortFileChangesOnlyWhatItHolds) {
  WriteFile('C', "TRAVO.CLY", "0,7,7,112\r\n");
  ReadColourFile(sys, "TRAVO.CLY");
  EXPECT_EQ(sys.colours.backgroundColour, 0);
  EXPECT_EQ(sys.colours.screenAttr, 7);
  EXPECT_EQ(sys.colours.menuSelectColour, 112);
  EXPECT_EQ(sys.colours.boxColour[WindowSlot::kMainMenu], 27);

  // Stops inside the second slot, without a line end: 8, 9 and 10 are still taken for box, info
  // and data, while title and warning stay at their defaults 15 and 207.
  WriteFile('C', "TRAVO.CLY", "1,30,30,111\r\n1,2,3,4,5,6,7\r\n8,9,10");
  ReadColourFile(sys, "TRAVO.CLY");
  EXPECT_EQ(sys.colours.warningColour[WindowSlot::kMainMenu], 7);
  EXPECT_EQ(sys.colours.boxColour[WindowSlot::kEditorFrame], 8);
  EXPECT_EQ(sys.colours.infoColour[WindowSlot::kEditorFrame], 9);
  EXPECT_EQ(sys.colours.dataColour[WindowSlot::kEditorFrame], 10);
  EXPECT_EQ(sys.colours.titleColour[WindowSlot::kEditorFrame], 15);
  EXPECT_EQ(sys.colours.warningColour[WindowSlot::kEditorFrame], 207);
  EXPECT_EQ(sys.state.lastError, 0);
}

TEST_F(ColourFile, AMissingFileOrAHandEditedOneKeepsTheScheme) {
  ReadColourFile(sys, "TRAVO.CLY");
  EXPECT_EQ(sys.colours.boxColour[WindowSlot::kMainMenu], 27);
  EXPECT_EQ(sys.state.lastError, 53);  // through the handler
  EXPECT_FALSE(FileThere('C', "TRAVO.CLY"));

  std::string extraGroups = "1,30,30,111\r\n";
  // There are more groups here than slots, and the surplus must be ignored. The x and the 99999
  // leave their two colours alone without shifting the rest, so the 3 is still taken as the data
  // colour.
  for (int slot = 0; slot < 25; ++slot) extraGroups += "x,99999,3,4,5,6,7\r\n";
  WriteFile('C', "TRAVO.CLY", extraGroups);
  ReadColourFile(sys, "TRAVO.CLY");
  EXPECT_EQ(sys.colours.boxColour[WindowSlot::kMainMenu], 27);   // not a number
  EXPECT_EQ(sys.colours.infoColour[WindowSlot::kMainMenu], 31);  // does not fit
  EXPECT_EQ(sys.colours.dataColour[WindowSlot::kSpare], 3);
}

// Start-up reads this file every time: a huge one must not keep the program from starting.
TEST_F(ColourFile, ASparseTerabyteIsReadByItsStart) {
  const std::string problem =
      testing::MakeSparseFile((vp.DriveFolder('C') / "TRAVO.CLY").string(), testing::kTerabyte,
                              {{0, "2,30,30,111\r\n27,31,30,29,79,24,5\r\n"}});
  if (!problem.empty()) GTEST_SKIP() << problem;
  ReadColourFile(sys, "TRAVO.CLY");
  // The 2 and the 5 below differ from the defaults 1 and 207, so they come from the file. The
  // zeros that follow must not reach the second slot, which stays at 47.
  EXPECT_EQ(sys.colours.backgroundColour, 2);
  EXPECT_EQ(sys.colours.warningColour[WindowSlot::kMainMenu], 5);
  EXPECT_EQ(sys.colours.boxColour[WindowSlot::kEditorFrame], 47);
  EXPECT_EQ(sys.state.lastError, 0);
}

}  // namespace
}  // namespace travo
