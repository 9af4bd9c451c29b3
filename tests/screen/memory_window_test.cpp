/*
 * Checks the memory window by running ShowMemory on a virtual screen and reading back the text,
 * attributes and cursor it leaves. The fixture fills the rows with letters and sets the figures
 * shown, so a cell that is not restored stands out. Some tests go through the fixture's Run, while
 * others press the keys themselves. The last one opens the window from inside key reads, so that
 * two memory windows lie over a question box and close in reverse order.
 */
#include "screen/memory_window.h"

#include "graphic/screen_ops.h"
#include "key/boxes.h"
#include "key/read_key.h"
#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;

class MemoryWindow : public ScreenTest {
 protected:
  MemoryWindow() {
    // Row n holds the letter 'a' + n, from 'b' in row 1 to 'y' in row 24; row 25 is left
    // unwritten.
    for (int row = 1; row <= 24; ++row)
      WriteAt(sys, 7, row, 1, std::string(80, static_cast<char>('a' + row)));
    LocateCursor(sys, 12, 40);
    vp.SetMemory({12345, 6789, 500000});
    sys.state.wordCapacity = 5000;
  }
  std::string RowsNow() const {
    std::string text;
    for (int cell = 0; cell < 80 * 25; ++cell) text.push_back(static_cast<char>(sys.video.Get(cell).code));
    return text;
  }
};

TEST_F(MemoryWindow, ShowsTheFourFiguresInSlotThree) {
  Run([&] { ShowMemory(sys); });
  EXPECT_EQ(Text(1, 9, 8), " MEMORY ");
  EXPECT_EQ(Attr(1, 3), sys.colours.boxColour[WindowSlot::kMemoryWindow]);
  EXPECT_EQ(Attr(1, 9), sys.colours.titleColour[WindowSlot::kMemoryWindow]);
  EXPECT_EQ(Attr(9, 6), sys.colours.shadowColour[WindowSlot::kMemoryWindow]);
  EXPECT_EQ(Text(3, 3, 21), "\xB3 Stack :  12345    \xB3");
  EXPECT_EQ(Text(4, 5, 13), "String:  6789");
  EXPECT_EQ(Text(5, 5, 15), "Memory:  500000");
  EXPECT_EQ(Text(6, 5, 13), "Files :  5000");
  EXPECT_EQ(Text(6, 18, 1), " ");
  for (int row = 3; row <= 6; ++row)
    EXPECT_EQ(Attr(row, 5), sys.colours.infoColour[WindowSlot::kMemoryWindow]) << row;
  EXPECT_EQ(Text(8, 4, 12), "\xC4Press [ESC]");
  EXPECT_EQ(Attr(8, 5), sys.colours.questionColour[WindowSlot::kMemoryWindow]);
  EXPECT_EQ(Text(10, 1, 3), "kkk");
}

TEST_F(MemoryWindow, WordCapacityShowsItsFraction) {
  // The fraction is three eighths, which a float holds exactly, so the text can be compared digit
  // for digit.
  sys.state.wordCapacity = 4374.375f;
  Run([&] { ShowMemory(sys); });
  EXPECT_EQ(Text(6, 5, 17), "Files :  4374.375");
}

TEST_F(MemoryWindow, FiguresTooLongForTheWindowStopShortOfItsFrame) {
  vp.SetMemory({2147483647, 1000000000, 999999999});
  Run([&] { ShowMemory(sys); });
  // The digits start in column 14 and the frame stands in column 23, which leaves room for nine.
  EXPECT_EQ(Text(3, 5, 19), "Stack :  999999999\xB3");
  EXPECT_EQ(Text(4, 5, 19), "String:  999999999\xB3");
  EXPECT_EQ(Text(5, 5, 19), "Memory:  999999999\xB3");
}

TEST_F(MemoryWindow, AnyKeyClosesItAndGoesNoFurther) {
  const std::string before = RowsNow();
  for (PcKey key : {keys::Char('A'), keys::kEsc, keys::Scan(key::kDown)}) {
    vp.Press(key);
    ShowMemory(sys);
    EXPECT_EQ(RowsNow().substr(0, 80 * 24), before.substr(0, 80 * 24))
        << int{key.code} << "/" << int{key.scan};
    EXPECT_EQ(sys.video.cursorRow, 12);
    EXPECT_EQ(sys.video.cursorColumn, 40);
    // The closing key is used up by the window, so none is left for the code that opened it.
    EXPECT_EQ(vp.PendingKeys(), 0u);
  }
}

TEST_F(MemoryWindow, OpensOverItselfAndOverABoxFromAnyKeyRead) {
  const std::string before = RowsNow();
  vp.Press(keys::Alt(key::kAltM));  // inside AskKey
  vp.Press(keys::Alt(key::kAltM));  // inside the first memory window
  int windows = 0;
  // Called once the pressed keys are used up, so each pass sees the windows open at that moment:
  // two, then one, then none.
  vp.OnScriptEmpty([&](VirtualPlatform& p) {
    ++windows;
    if (windows == 1) {
      EXPECT_EQ(p.Video().At(3, 5).code, 'S');
      p.Press(keys::Char('x'));  // closes the second
      return true;
    }
    if (windows == 2) {
      EXPECT_EQ(p.Video().At(3, 5).code, 'S');    // the first is still open
      EXPECT_EQ(p.Video().At(12, 30).code, 'E');  // over the question box
      p.Press(keys::Char('y'));                   // closes the first
      return true;
    }
    EXPECT_NE(p.Video().At(3, 5).code, 'S');
    p.Press(keys::Char('n'));  // answers the box
    return true;
  });
  EXPECT_EQ(AskKey(sys, "Exit program (Y/N):").Text(), "N");
  EXPECT_EQ(windows, 3);
  EXPECT_EQ(RowsNow().substr(0, 80 * 24), before.substr(0, 80 * 24));
}

}  // namespace
}  // namespace travo
