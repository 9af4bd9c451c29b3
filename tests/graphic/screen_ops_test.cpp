#include "graphic/screen_ops.h"

#include "sub1/row_buffer.h"
#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;
using ScreenOps = ScreenTest;

TEST_F(ScreenOps, WriteAtRunsOnIntoTheNextRowAndLeavesTheCursor) {
  LocateCursor(sys, 3, 3);
  WriteAt(sys, 30, 5, 79, "ABCD");
  EXPECT_EQ(Text(5, 79, 2), "AB");
  EXPECT_EQ(Text(6, 1, 2), "CD");
  EXPECT_EQ(Attr(6, 2), 30);
  EXPECT_EQ(sys.video.cursorRow, 3);
  EXPECT_EQ(sys.video.cursorColumn, 3);
}

TEST_F(ScreenOps, SetColourSplitsBlinkForegroundAndBackground) {
  SetColour(sys, 207);
  EXPECT_EQ(sys.video.currentForeground, 31);
  EXPECT_EQ(sys.video.currentBackground, 4);
  EXPECT_EQ(CurrentAttribute(sys), 207);
  SetColour(sys, 112);
  EXPECT_EQ(sys.video.currentForeground, 0);
  EXPECT_EQ(sys.video.currentBackground, 7);
}

TEST_F(ScreenOps, ClearScreenLeavesTheStatusRow) {
  WriteAt(sys, 79, 25, 1, "status");
  WriteAt(sys, 79, 24, 1, "text");
  ClearScreen(sys);
  EXPECT_EQ(Text(25, 1, 6), "status");
  EXPECT_EQ(Text(24, 1, 4), "    ");
  EXPECT_EQ(Attr(24, 1), 30);
  EXPECT_EQ(sys.video.borderColour, 1);
}

TEST_F(ScreenOps, RestoreRowsGivesBackTheBandTheCursorAndBlanksTheCorner) {
  WriteAt(sys, 30, 11, 1, "eleven");
  WriteAt(sys, 30, 14, 75, "fourteen");
  WriteAt(sys, 79, 25, 1, "X");
  LocateCursor(sys, 7, 9);
  RowBuffer buffer;
  int row = 0;
  int column = 0;
  SaveRows(sys, buffer, row, column, 11, 14);
  for (int r = 11; r <= 14; ++r) WriteAt(sys, 64, r, 1, std::string(80, '#'));
  LocateCursor(sys, 1, 1);
  RestoreRows(sys, buffer, row, column, 11, 14);
  EXPECT_EQ(Text(11, 1, 6), "eleven");
  EXPECT_EQ(Text(14, 75, 6), "fourte");
  EXPECT_EQ(Text(15, 1, 2), "en");
  EXPECT_EQ(Code(25, 1), 0);
  EXPECT_EQ(Attr(25, 1), 79);
  EXPECT_EQ(sys.video.cursorRow, 7);
  EXPECT_EQ(sys.video.cursorColumn, 9);
}

TEST_F(ScreenOps, ColourZeroStillChangesTheCells) {
  WriteAt(sys, 0, 1, 1, "hidden");
  EXPECT_EQ(Text(1, 1, 6), "hidden");
  EXPECT_EQ(Attr(1, 1), 0);
}

}  // namespace
}  // namespace travo
