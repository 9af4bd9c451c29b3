#include "graphic/frames.h"

#include "graphic/screen_ops.h"
#include "screen/prompt_rows.h"
#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;
using Frames = ScreenTest;

int FindTitle(const std::string& row, const std::string& title) {
  return static_cast<int>(row.find(title)) + 1;
}

TEST_F(Frames, CentredTextStartsAtFortyMinusHalfItsLength) {
  WriteCentred(sys, std::string(64, 'x'), 2, 30);
  WriteCentred(sys, std::string(35, 'y'), 3, 30);
  WriteCentred(sys, "", 4, 99);
  EXPECT_EQ(Text(2, 8, 1), "x");
  EXPECT_EQ(Text(2, 7, 1), " ");
  EXPECT_EQ(Text(3, 23, 1), "y");
  EXPECT_EQ(Text(3, 22, 1), " ");
  EXPECT_NE(Attr(4, 40), 99);
}

TEST_F(Frames, TitlesOfFramesAndWindowsFollowTheirOwnRule) {
  struct Case {
    int left, right;
    bool window;
    const char* title;
    int column;
  };
  const Case cases[] = {
      {1, 80, false, " Begin Drill ", 35}, {1, 80, true, " Begin Drill ", 35},
      {3, 77, false, " Begin Drill ", 35}, {3, 77, true, " Begin Drill ", 34},
      {3, 20, true, " Words Missed ", 5},
  };
  for (const auto& c : cases) {
    ClearScreen(sys);
    if (c.window) {
      DrawWindow(sys, c.title, {.left = c.left, .top = 3, .right = c.right, .bottom = 6}, Interior::kClear,
                 30, 31, 8, Shadow::kShade);
    } else {
      DrawFrame(sys, c.title, {.left = c.left, .top = 3, .right = c.right, .bottom = 6}, Interior::kClear, 30,
                31);
    }
    EXPECT_EQ(FindTitle(Text(3), c.title), c.column) << c.left << "-" << c.right << " window " << c.window;
    EXPECT_EQ(Attr(3, c.column), 31);
  }
}

TEST_F(Frames, OpenWindowDrawsTheShadeShadowOneRowDownTwoColumnsRight) {
  OpenWindow(sys, "", {.left = 32, .top = 11, .right = 48, .bottom = 13}, Interior::kClear,
             WindowSlot::kMessageBox);
  EXPECT_EQ(Text(11, 32, 17), "\xDA" + std::string(15, '\xC4') + "\xBF");
  EXPECT_EQ(Text(12, 32, 19), "\xB3" + std::string(15, ' ') + "\xB3\xB0\xB0");
  EXPECT_EQ(Text(13, 32, 19), "\xC0" + std::string(15, '\xC4') + "\xD9\xB0\xB0");
  EXPECT_EQ(Text(14, 33, 18), " " + std::string(17, '\xB0'));
  EXPECT_EQ(Text(14, 51, 1), " ");
  EXPECT_EQ(Attr(12, 49), sys.colours.shadowColour[WindowSlot::kMessageBox]);
  EXPECT_EQ(Attr(11, 32), sys.colours.boxColour[WindowSlot::kMessageBox]);
}

TEST_F(Frames, SolidShadowUsesBlocksAndUpperHalves) {
  DrawWindow(sys, "", {.left = 64, .top = 4, .right = 76, .bottom = 8}, Interior::kClear, 32, 29, 24,
             Shadow::kSolid);
  EXPECT_EQ(Text(5, 77, 2), "\xDB ");
  EXPECT_EQ(Text(8, 77, 1), "\xDB");
  EXPECT_EQ(Text(9, 64, 15), " " + std::string(13, '\xDF') + " ");
}

TEST_F(Frames, AFrameWithoutFillLeavesTheInsideAlone) {
  WriteAt(sys, 99, 5, 10, "inside");
  DrawFrame(sys, "", {.left = 3, .top = 1, .right = 78, .bottom = 24}, Interior::kKeep, 30, 30);
  EXPECT_EQ(Text(5, 10, 6), "inside");
  EXPECT_EQ(Attr(5, 10), 99);
  EXPECT_EQ(Text(5, 3, 1), "\xB3");
  // A window without fill does not touch its side rows at all.
  DrawWindow(sys, "", {.left = 5, .top = 4, .right = 20, .bottom = 8}, Interior::kKeep, 30, 30, 30,
             Shadow::kShade);
  EXPECT_EQ(Text(5, 10, 6), "inside");
  EXPECT_EQ(Text(5, 5, 1), " ");
}

// Every side row down to the one above the bottom line, for each way a box is drawn.
TEST_F(Frames, EverySideRowHasBothSidesDownToTheLast) {
  struct Case {
    const char* name;
    bool window;
    Interior interior;
    Shadow shadow;
    std::string sideShadow;  // right of the right side, "" for a frame
  };
  const Case cases[] = {
      {"cleared frame", false, Interior::kClear, Shadow::kShade, ""},
      {"kept frame", false, Interior::kKeep, Shadow::kShade, ""},
      {"shaded window", true, Interior::kClear, Shadow::kShade, "\xB0\xB0"},
      {"solid window", true, Interior::kClear, Shadow::kSolid, "\xDB"},
  };
  const Box box{.left = 10, .top = 4, .right = 30, .bottom = 10};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen(sys);
    if (c.window) {
      DrawWindow(sys, "", box, c.interior, 30, 31, 8, c.shadow);
    } else {
      DrawFrame(sys, "", box, c.interior, 30, 31);
    }
    for (int row = box.top + 1; row < box.bottom; ++row) {
      EXPECT_EQ(Text(row, box.left, 1), "\xB3") << "row " << row;
      EXPECT_EQ(Text(row, box.right, 1), "\xB3") << "row " << row;
      EXPECT_EQ(Attr(row, box.right), 30) << "row " << row;
      if (!c.sideShadow.empty()) {
        EXPECT_EQ(Text(row, box.right + 1, static_cast<int>(c.sideShadow.size())), c.sideShadow)
            << "row " << row;
      }
    }
    EXPECT_EQ(Text(box.bottom, box.left, 1), "\xC0");
    EXPECT_EQ(Text(box.bottom, box.right, 1), "\xD9");
  }
}

TEST_F(Frames, PleaseWaitShowsItsTitleAndMessage) {
  ShowPleaseWait(sys, " Loading ");
  EXPECT_EQ(FindTitle(Text(11), " Loading "), 36);
  EXPECT_EQ(Text(12, 35, 11), "PLEASE WAIT");
  // On the screen at once: a long step without a wait for a key follows it.
  EXPECT_EQ(vp.Presented(), vp.Video());
  EXPECT_EQ(Attr(12, 35), sys.colours.warningColour[WindowSlot::kMessageBox]);
  ClearPromptRows(sys, WindowSlot::kEditorFrame);
  for (int row = 11; row <= 14; ++row) EXPECT_EQ(Text(row, 30, 31), std::string(31, ' ')) << row;
  EXPECT_EQ(Attr(14, 60), sys.colours.boxColour[WindowSlot::kEditorFrame]);
}

// The routines draw on any video memory in any scheme, each role where it belongs.
TEST(FramesOnACanvas, AWindowTakesBoxTitleAndShadowFromItsSlot) {
  VideoMemory video;
  ColourScheme scheme;
  scheme.boxColour[WindowSlot::kMarquee] = 0x1E;
  scheme.titleColour[WindowSlot::kMarquee] = 0x2F;
  scheme.shadowColour[WindowSlot::kMarquee] = 0x08;
  scheme.boxColour[WindowSlot::kMainMenu] = 0x70;
  OpenWindow(Canvas{video, scheme}, " T ", {.left = 10, .top = 5, .right = 20, .bottom = 8}, Interior::kClear,
             WindowSlot::kMarquee);
  EXPECT_EQ(video.At(5, 10).code, 0xDA);
  EXPECT_EQ(video.At(5, 10).attr, 0x1E);
  EXPECT_EQ(video.At(6, 15).attr, 0x1E);  // the cleared inside
  EXPECT_EQ(video.At(5, 15).code, 'T');
  EXPECT_EQ(video.At(5, 15).attr, 0x2F);
  EXPECT_EQ(video.At(6, 21).code, 0xB0);
  EXPECT_EQ(video.At(6, 21).attr, 0x08);
  EXPECT_EQ(video.At(9, 12).attr, 0x08);
}

}  // namespace
}  // namespace travo
