/*
 * Checks the dialog that changes the flash speed, run by itself, during a drill, and through F2
 * while a key is being read. An answer that is not a usable speed leaves the old one, without a
 * beep. During a drill the speed is also written into a box on row 20, which has to look the same
 * as when the drill screen writes it.
 */
#include "travo/options/flash_speed.h"

#include "graphic/screen_ops.h"
#include "key/read_key.h"
#include "support/screen_fixture.h"
#include "travo/drill/drill_screen.h"

namespace travo {
namespace {

using testing::ScreenTest;
using FlashSpeedTest = ScreenTest;

TEST_F(FlashSpeedTest, TakesASpeedAboveZeroAndBelowAThousand) {
  struct Case {
    std::string typed;
    PcKey ending;
    float speed;
  };
  // The speed is 50 before each case, so an expected 50 means that the answer was empty or
  // refused. Esc ends the field as Enter does: a 7 typed before it is stored.
  const Case cases[] = {
      {"900", keys::kEnter, 900}, {"5", keys::kEnter, 5},      {"12.", keys::kEnter, 12},
      {".5", keys::kEnter, 0.5f}, {"2.5", keys::kEnter, 2.5f}, {"-5", keys::kEnter, 50},
      {"0", keys::kEnter, 50},    {"", keys::kEnter, 50},      {"", keys::kEsc, 50},
      {"7", keys::kEsc, 7},       {"+-1", keys::kEnter, 50},   {"999", keys::kEnter, 999},
  };
  for (const auto& c : cases) {
    sys.state.saved.flashSpeed = 50;
    vp.Type(c.typed);
    vp.Press(c.ending);
    ChangeFlashSpeed(sys, false);
    EXPECT_EQ(sys.state.saved.flashSpeed, c.speed) << c.typed;
    EXPECT_TRUE(sys.status.helpLineText.empty());
  }
  EXPECT_EQ(vp.BeepCount(), 0);
}

TEST_F(FlashSpeedTest, AsksWithItsHelpText) {
  // No key is queued, so the question and its help text are still there when the run ends.
  Run([&] { ChangeFlashSpeed(sys, false); });
  EXPECT_EQ(Text(12, 23, 30), "Enter new flash speed (1-999):");
  EXPECT_EQ(
      sys.status.helpLineText,
      std::string(43, '.') +
          "Enter new flash speed from 1 to 999...1 is the fastest...900 = 9 Seconds....Press the [Enter] key "
          "for no change." +
          std::string(43, '.'));
}

TEST_F(FlashSpeedTest, RewritesTheDrillSpeedBoxOnlyDuringADrill) {
  WriteAt(sys, 7, 20, 65, "Speed  900   ");
  struct Case {
    std::string typed;
    std::string box;
  };
  // The cases build on each other: the empty last answer keeps the .5 of the one before. That
  // speed is shown without a leading zero.
  const Case cases[] = {
      {"5", "Speed  5     "}, {"900", "Speed  900   "}, {".5", "Speed  .5    "}, {"", "Speed  .5    "}};
  for (const auto& c : cases) {
    vp.Type(c.typed);
    vp.Press(keys::kEnter);
    ChangeFlashSpeed(sys, true);
    EXPECT_EQ(Text(20, 65, 13), c.box) << c.typed;
    EXPECT_EQ(Attr(20, 65), sys.colours.dataColour[WindowSlot::kDrillBox5]);
  }
  WriteAt(sys, 7, 20, 65, "untouched");
  vp.Type("100");
  vp.Press(keys::kEnter);
  ChangeFlashSpeed(sys, false);
  EXPECT_EQ(Text(20, 65, 9), "untouched");
  EXPECT_EQ(sys.state.saved.flashSpeed, 100);
}

TEST_F(FlashSpeedTest, InADrillShowsTheSpeedAsTheDrillScreenDoes) {
  struct Case {
    float speed;  // as a profile may hold it
    std::string start;
    std::string afterF2;
  };
  // The box has 12 columns: 7 for the label and its blanks, 5 for the number. WriteFlashSpeed
  // writes the number and one blank, so .25 leaves an x in the last column, while the dialog fills
  // all five. Both cut 123.456 to 123.4.
  const Case cases[] = {
      {12.5f, "Speed  12.5 ", "Speed  12.5 "},
      {0.25f, "Speed  .25 x", "Speed  .25  "},
      {2.5f, "Speed  2.5 x", "Speed  2.5  "},
      {50, "Speed  50 xx", "Speed  50   "},
      // More digits than the box holds: its frame stays.
      {123.456f, "Speed  123.4", "Speed  123.4"},
  };
  for (const auto& c : cases) {
    sys.state.saved.flashSpeed = c.speed;
    WriteAt(sys, 7, 20, 64, "xxxxxxxxxxxxx|");
    WriteFlashSpeed(sys);
    EXPECT_EQ(Text(20, 65, 13), c.start + "|") << c.speed;
    // Enter alone keeps the speed but still rewrites the box.
    vp.Press(keys::kEnter);
    ChangeFlashSpeed(sys, true);
    EXPECT_EQ(Text(20, 65, 13), c.afterF2 + "|") << c.speed;
    EXPECT_EQ(sys.state.saved.flashSpeed, c.speed);
  }
}

TEST_F(FlashSpeedTest, WorksFromAnyKeyReadThroughF2) {
  vp.Press(keys::Scan(key::kF2));
  vp.Type("33");
  vp.Press(keys::kEnter);
  vp.Type("q");
  // F2 is handled inside ReadKey: the dialog uses up 33 and Enter, and the call returns an empty
  // key press. The q is left for the next read and comes back as Q.
  KeyPress first = ReadKey(sys, {}, WindowSlot::kMainMenu);
  EXPECT_TRUE(first.Empty());
  EXPECT_EQ(sys.state.saved.flashSpeed, 33);
  EXPECT_EQ(ReadKey(sys, {}, WindowSlot::kMainMenu).Text(), "Q");
}

}  // namespace
}  // namespace travo
