/*
 * Pins down the arithmetic that fits the picture to a window or a screen, with tables of sizes and
 * no window opened. Sharp mode enlarges the picture by whole factors, which may differ between
 * width and height, while smooth mode fills the largest 4:3 rectangle. The same factors decide the
 * size a sharp window starts with, so the tables for scale, placement and window size have to
 * agree.
 */
#include "platform/window/window_options.h"

#include <gtest/gtest.h>

namespace travo {
namespace {

// The picture is 738x416; a PC monitor shows it at 4:3.
TEST(SharpPicture, WholePixelsAsNearFourToThreeAsTheyComeAndTheLargestOfEqualShapes) {
  struct Case {
    PixelSize room;
    std::optional<PixelSize> scale;
  };
  // A width one pixel short of the picture gives no scale. In 2560x1440 both 2x3 and 3x3 fit:
  // 1476x1248 has a ratio of 1.18 and 2214x1248 one of 1.77, so 2x3 wins as the nearer to 1.33.
  const Case cases[] = {
      {{737, 416}, std::nullopt},      {{738, 416}, PixelSize{1, 1}},   {{1110, 832}, PixelSize{1, 1}},
      {{1476, 832}, PixelSize{2, 2}},  {{1600, 1200}, PixelSize{2, 2}}, {{1476, 1248}, PixelSize{2, 3}},
      {{2560, 1440}, PixelSize{2, 3}}, {{2214, 1664}, PixelSize{3, 4}}, {{3840, 2160}, PixelSize{3, 4}},
      {{800, 1300}, PixelSize{1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SharpScale(c.room), c.scale) << c.room.width << "x" << c.room.height;
  }
}

TEST(SharpPicture, PlacedInTheMiddleAndSmoothWhereWholePixelsDoNotFit) {
  struct Case {
    int width;
    int height;
    bool sharp;
    PixelRect picture;
  };
  // The space left over is halved: 1600x1200 holds 1476x832, leaving 124 and 368 pixels, so the
  // picture starts at 62, 184.
  const Case cases[] = {
      {1600, 1200, true, {62, 184, 1476, 832}},
      {2560, 1440, true, {542, 96, 1476, 1248}},
      {1600, 1200, false, {0, 0, 1600, 1200}},
      {1600, 600, false, {400, 0, 800, 600}},
      // Smaller than 1x: the smooth picture, never one larger than the window.
      {500, 300, true, {50, 0, 400, 300}},
  };
  for (const Case& c : cases) {
    const PixelRect got = PictureRect(c.width, c.height, c.sharp);
    EXPECT_EQ(got.x, c.picture.x) << c.width << "x" << c.height << " sharp " << c.sharp;
    EXPECT_EQ(got.y, c.picture.y) << c.width << "x" << c.height << " sharp " << c.sharp;
    EXPECT_EQ(got.width, c.picture.width) << c.width << "x" << c.height << " sharp " << c.sharp;
    EXPECT_EQ(got.height, c.picture.height) << c.width << "x" << c.height << " sharp " << c.sharp;
  }
}

TEST(WindowSize, SharpStartsAtTheSizeOfItsPictureAndSmoothAtFourToThree) {
  struct Case {
    PixelSize usable;
    bool sharp;
    PixelSize window;
  };
  // The smooth width is four thirds of the height, rounded up: 832 gives 1109.33 and so 1110, and
  // 416 gives 555.
  const Case cases[] = {
      {{1920, 1050}, true, {1476, 832}},  {{1920, 1050}, false, {1110, 832}},
      {{2560, 1400}, true, {1476, 1248}}, {{3840, 2100}, true, {2214, 1664}},
      {{1600, 1200}, true, {1476, 832}},  {{1440, 900}, true, {738, 416}},
      {{800, 500}, true, {738, 416}},     {{800, 500}, false, {555, 416}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultWindowSize(c.usable, c.sharp), c.window) << c.usable.width << "x" << c.usable.height;
  }
}

TEST(WindowSize, TheDrawingFollowsTheRealWindowAndStopsAtTheScreen) {
  struct Case {
    PixelSize window;
    PixelSize surface;
    PixelSize screen;
    PixelSize area;
  };
  // Each side is the smallest of window, surface and screen, except that a screen of 0x0 sets no
  // limit.
  const Case cases[] = {
      {{1110, 832}, {1110, 832}, {1920, 1080}, {1110, 832}},
      // A full screen that no window manager granted: SDL's surface is the screen's.
      {{1110, 832}, {1600, 1200}, {1600, 1200}, {1110, 832}},
      {{16000, 16000}, {16000, 16000}, {1920, 1080}, {1920, 1080}},
      {{1200, 900}, {1000, 900}, {0, 0}, {1000, 900}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DrawingArea(c.window, c.surface, c.screen), c.area) << c.window.width << "x" << c.window.height;
  }
}

}  // namespace
}  // namespace travo
