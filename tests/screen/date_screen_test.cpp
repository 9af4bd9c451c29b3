/*
 * Checks how a typed date is judged and when the start screen asks for one. The screen tests set
 * the fixture's clock, queue keys by time and run DateEntry: a clock in 1991 raises no question,
 * while one in 1980 does, and the accepted answer becomes the clock's new date.
 */
#include "screen/date_screen.h"

#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;
using DateScreen = ScreenTest;

TEST(DateAnswer, ChecksLengthMonthDayAndYear) {
  struct Case {
    const char* answer;
    bool right;
    int year;
  };
  // Either separator will do, but each part needs two digits. Years 90 and 99 fall in the 1900s,
  // while 00, 26 and 86 fall in the 2000s.
  const Case cases[] = {
      {"12-31-99", true, 1999}, {"03/15/90", true, 1990}, {"12/22/26", true, 2026}, {"01/01/00", true, 2000},
      {"1/1/90", false, 0},     {"00/10/90", false, 0},   {"13/10/90", false, 0},   {"10/32/90", false, 0},
      {"10/00/90", false, 0},   {"ab/cd/ef", false, 0},   {"10/10/-1", false, 0},   {"10/10/86", true, 2086},
  };
  for (const auto& c : cases) {
    int month = 0;
    int day = 0;
    int year = 0;
    EXPECT_EQ(CheckDateAnswer(c.answer, month, day, year), c.right) << c.answer;
    // The year is compared only for accepted answers.
    if (c.right) {
      EXPECT_EQ(year, c.year) << c.answer;
    }
  }
}

TEST_F(DateScreen, APlausibleClockShowsTheScreenWithoutAQuestion) {
  sys.state.noticeLine = "the notice";
  vp.SetClock(1991, 5, 1, 8, 0, 0);
  Run([&] { DateEntry(sys); });
  EXPECT_FALSE(vp.Ended());
  EXPECT_EQ(Text(2, 23, 35), "\xB0\xB1\xB2 Q u a r t o - M e m o r i a \xB2\xB1\xB0");
  EXPECT_EQ(Text(6, 66, 10), "05-01-1991");
  EXPECT_EQ(Text(7, 67, 9), "Wednesday");
  EXPECT_EQ(Text(23, 35, 10), "the notice");
  EXPECT_EQ(Attr(23, 35), sys.colours.infoColour[WindowSlot::kMainMenu]);
}

TEST_F(DateScreen, AnEarlyClockAsksUntilADateIsAccepted) {
  vp.SetClock(1980, 1, 1, 8, 0, 0);
  vp.TypeAt(0, "1/1/90\r");
  vp.TypeAt(3, "02/31/90\r");  // passes the checks, but no such day
  vp.TypeAt(6, "03/15/90");
  // Esc follows the full date here in place of Enter, and the date is still taken.
  vp.PressAt(6, keys::kEsc);
  Run([&] { DateEntry(sys); });
  EXPECT_FALSE(vp.Ended());
  // One beep is for the answer that is too short and one for the day that does not exist.
  EXPECT_EQ(vp.BeepCount(), 2);
  CivilTime now = vp.Now();
  EXPECT_EQ(now.year, 1990);
  EXPECT_EQ(now.month, 3);
  EXPECT_EQ(now.day, 15);
}

TEST_F(DateScreen, TheQuestionCannotBeSkipped) {
  vp.SetClock(1980, 1, 1, 8, 0, 0);
  vp.PressAt(0, keys::kEsc);
  vp.PressAt(3, keys::kEnter);
  Run([&] { DateEntry(sys); });
  // Esc and an empty answer each beep and leave the question standing, so the run ends with
  // DateEntry still waiting.
  EXPECT_TRUE(vp.Ended());
  EXPECT_EQ(vp.BeepCount(), 2);
  EXPECT_EQ(Text(12, 21, 28), "Enter todays date MM/DD/YY :");
}

}  // namespace
}  // namespace travo
