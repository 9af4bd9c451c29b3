/*
 * Checks what the menu does while nobody types: the marquee steps along, and after some minutes an
 * idle screen takes over until a key comes. The clock is virtual, so minutes pass without real
 * waiting and each start time is chosen for the minute at which the idle screen begins. OnWait
 * handlers look at the screen at each poll. In the tests of the whole menu loop they also lower
 * the idle limit once the last key is taken, which lets Run return.
 */
#include "key/menu_wait.h"

#include "graphic/screen_ops.h"
#include "screen/menu_screen.h"
#include "support/drill_script.h"
#include "support/screen_fixture.h"
#include "travo/shell/main_menu.h"

namespace travo {
namespace {

using testing::ScreenTest;
using MenuWait = ScreenTest;

// The digit is the last one of the minute in which the idle screen starts. Minute 24 gives 7, so
// it starts at 27, three changes on; minute 27 gives 2, so it starts at 32, five changes on.
TEST(IdleTrigger, StartsAtTheThirdToFifthChangeOfTheMinute) {
  struct Case {
    int minute;
    int digit;
  };
  const Case cases[] = {{24, 7}, {27, 2}, {29, 2}, {26, 9}, {0, 3}, {6, 9}, {7, 2}};
  for (const auto& c : cases) EXPECT_EQ(IdleTriggerDigit(c.minute), c.digit) << c.minute;
}

TEST_F(MenuWait, MarqueeStartsWithDotsMovesEveryTenthAndWraps) {
  sys.state.noticeLine = "notice";
  std::string text = MarqueeText(sys);
  // The window shows 44 characters and the text has 45 dots at both ends, so the jump from the end
  // back to position 1 goes from dots to dots and cannot be seen.
  EXPECT_EQ(text.substr(0, 45), std::string(45, '.'));
  EXPECT_EQ(text.substr(45, 35), "Vendi-Crest Quarto-Memoria (tm)....");
  EXPECT_TRUE(text.ends_with("Perfect for all ages!!!!!!!!!!" + std::string(45, '.')));

  MarqueeStep(sys, text);
  EXPECT_EQ(sys.status.marquee.position, 1);
  EXPECT_EQ(Text(21, 18, 44), std::string(44, '.'));
  MarqueeStep(sys, text);
  EXPECT_EQ(sys.status.marquee.position, 1);  // not a tenth later yet
  vp.Advance(0.11);
  MarqueeStep(sys, text);
  EXPECT_EQ(sys.status.marquee.position, 2);
  sys.status.marquee.position = static_cast<std::int16_t>(text.size() - 44);
  vp.Advance(0.11);
  MarqueeStep(sys, text);
  EXPECT_EQ(sys.status.marquee.position, 1);
}

TEST_F(MenuWait, MarqueeGoesOnAcrossMidnight) {
  vp.SetClock(2026, 12, 22, 23, 59, 59.95);
  std::string text = MarqueeText(sys);
  MarqueeStep(sys, text);
  // Past the day's end: the new day's timer is far below it.
  EXPECT_FLOAT_EQ(sys.status.marquee.nextTick, 86400.05f);
  // The timer now reads about 0.15. Compared directly with 86400.05, the next step would seem
  // almost a day away and the marquee would stand still.
  vp.Advance(0.2);
  MarqueeStep(sys, text);
  EXPECT_EQ(sys.status.marquee.position, 2);
}

TEST_F(MenuWait, IdleScreenRunsFromTheTriggerMinuteUntilAKey) {
  vp.SetClock(2026, 12, 22, 10, 24, 0);
  vp.SetIdleLimit(1e6);
  double idleSeenAt = -1;
  bool wroteOnForbiddenCells = false;
  vp.OnWait([&](VirtualPlatform& p) {
    for (int col = 1; col <= 80; ++col) {
      if (p.Video().At(24, col).attr >= 13 && p.Video().At(24, col).attr <= 15 &&
          p.Video().At(24, col).code != ' ')
        wroteOnForbiddenCells = true;
      if (p.Video().At(1, 80).code != ' ' && idleSeenAt >= 0) wroteOnForbiddenCells = true;
    }
    // Both cells are filled before the wait starts, so blanks in both mean the idle screen has
    // cleared the menu. Column 66 holds a digit for one-digit and two-digit hours alike; column 65
    // is blank at " 9:00:00" and would mislead.
    if (idleSeenAt < 0 && p.Video().At(5, 66).code == ' ' && p.Video().At(2, 8).code == ' ') {
      idleSeenAt = p.MonotonicSeconds();
    }
  });
  vp.PressAt(400, keys::Scan(key::kF1));
  // The key starts out filled, so finding it empty afterwards proves that the wait cleared it.
  KeyPress key = KeyPress::Extended(key::kUp);
  bool idleShown = false;
  WindowSlot slot = WindowSlot::kMainMenu;
  std::string marquee = MarqueeText(sys);
  ClearScreen(sys);
  WriteAt(sys, 30, 2, 8, "title");
  WriteAt(sys, 30, 5, 65, " 9:00:00 AM");
  WaitWithMarquee(sys, key, idleShown, marquee, slot, false);
  EXPECT_TRUE(idleShown);
  // From 10:24:00 the trigger minute is 10:27, which is 180 seconds on.
  EXPECT_NEAR(idleSeenAt, 180, 0.05);
  // A cursor key that ends the idle screen moves nothing on the menu.
  EXPECT_TRUE(key.Empty()) << key.Text();
  EXPECT_FALSE(wroteOnForbiddenCells);
  EXPECT_EQ(Attr(10, 10), sys.colours.screenAttr);
}

TEST_F(MenuWait, TheIdleScreenWandersOnAcrossMidnightOneStepAPoll) {
  vp.SetClock(2026, 12, 22, 23, 56, 30);  // the idle screen starts at 23:59
  vp.SetIdleLimit(1e6);
  vp.PressAt(215, keys::kEnter);  // at 00:00:05
  std::vector<double> waits;
  std::string previous;
  int unchanged = 0;
  vp.OnWait([&](VirtualPlatform& p) {
    // The start at 23:59:00 comes 150 seconds in; the extra second skips the change of screens.
    if (p.MonotonicSeconds() < 151) return;  // the idle screen is up
    waits.push_back(p.MonotonicSeconds());
    std::string screen;
    for (int row = 1; row <= 23; ++row) screen += testing::ScreenText(p.Video(), row, 1, 80);
    if (screen == previous) ++unchanged;
    previous = screen;
  });
  KeyPress key;
  bool idleShown = false;
  WindowSlot slot = WindowSlot::kMainMenu;
  WaitWithMarquee(sys, key, idleShown, MarqueeText(sys), slot, false);
  EXPECT_TRUE(idleShown);
  EXPECT_EQ(key.Text(), "\r");
  // Without this the loop below could pass on an empty list. From 151 to 215 seconds at 0.02 a
  // poll, about 3200 are expected.
  ASSERT_GT(waits.size(), 1000u);
  for (std::size_t i = 1; i < waits.size(); ++i) {
    ASSERT_NEAR(waits[i] - waits[i - 1], 0.02, 1e-6) << "at " << waits[i];
  }
  EXPECT_EQ(unchanged, 0);
}

TEST_F(MenuWait, AKeyEndingTheIdleScreenRedrawsTheMenuOnTheSameItem) {
  vp.SetClock(2026, 12, 22, 10, 26, 59);
  vp.SetIdleLimit(1e6);
  sys.state.menuChoice = "L";
  // Minute 26 leads to 10:29:00, 121 seconds in, so the idle screen is up when Enter comes. If
  // that Enter reached the menu as well, it would choose the item.
  vp.PressAt(130, keys::kEnter);  // ends the idle screen only
  vp.OnWait([](VirtualPlatform& p) {
    if (p.MonotonicSeconds() > 130 && p.PendingKeys() == 0) p.SetIdleLimit(0.5);
  });
  Run([&] { MainMenuLoop(sys); });
  EXPECT_EQ(sys.state.menuChoice, "L");
  EXPECT_EQ(Attr(13, 33), sys.colours.menuSelectColour);
  EXPECT_EQ(Text(9, 33, 15), "B - Begin Drill");
}

TEST_F(MenuWait, AWindowPickedInTheColourEditorColoursTheRedrawnMenu) {
  vp.SetClock(2026, 12, 22, 10, 26, 59);
  vp.SetIdleLimit(1e6);
  // The keys come a second apart so that each finds the screen it is meant for.
  vp.PressAt(1, keys::Alt(key::kAltC));
  vp.TypeAt(2, "5\r");
  vp.PressAt(3, keys::kEsc);      // leaves the editor at its first field
  vp.PressAt(130, keys::kEnter);  // ends the idle screen only
  vp.OnWait([](VirtualPlatform& p) {
    if (p.MonotonicSeconds() > 130 && p.PendingKeys() == 0) p.SetIdleLimit(0.5);
  });
  Run([&] { MainMenuLoop(sys); });
  EXPECT_EQ(Text(9, 33, 15), "B - Begin Drill");
  EXPECT_EQ(Attr(1, 3), sys.colours.boxColour[WindowSlot::kDrillFrame]);
  EXPECT_EQ(Attr(2, 8), sys.colours.titleColour[WindowSlot::kDrillFrame]);
  EXPECT_EQ(Attr(3, 3), sys.colours.boxColour[WindowSlot::kDrillFrame]);
  // The clock panel keeps its own slot while the frame and title around it take the picked one.
  EXPECT_EQ(Attr(4, 64), sys.colours.boxColour[WindowSlot::kClockPanel]);
}

}  // namespace
}  // namespace travo
