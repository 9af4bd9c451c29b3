#include "sub1/clock_text.h"

#include <gtest/gtest.h>

namespace travo {
namespace {

CivilTime At(int hour, int minute, int second) {
  CivilTime t;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

TEST(ClockText, UsesTwelveHourFormWithARightAlignedHour) {
  EXPECT_EQ(ClockText(At(9, 5, 33)), " 9:05:33 AM");
  EXPECT_EQ(ClockText(At(0, 0, 0)), "12:00:00 AM");
  EXPECT_EQ(ClockText(At(12, 15, 0)), "12:15:00 PM");
  EXPECT_EQ(ClockText(At(23, 59, 59)), "11:59:59 PM");
}

TEST(ShortClockText, KeepsTheTwentyFourHourDigitsBeforeOnePm) {
  EXPECT_EQ(ShortClockText(At(9, 5, 0)), "09:05 AM");
  EXPECT_EQ(ShortClockText(At(0, 30, 0)), "00:30 AM");
  EXPECT_EQ(ShortClockText(At(12, 15, 0)), "12:15 PM");
  EXPECT_EQ(ShortClockText(At(13, 5, 0)), "1:05 PM");
}

TEST(WeekdayText, NamesTheDayFromSunday) {
  EXPECT_EQ(WeekdayText(0), "Sunday");
  EXPECT_EQ(WeekdayText(3), "Wednesday");
  EXPECT_EQ(WeekdayText(6), "Saturday");
}

TEST(DateText, IsTenCharactersMonthDayYear) {
  CivilTime t;
  t.year = 2026;
  t.month = 12;
  t.day = 2;
  EXPECT_EQ(DateText(t), "12-02-2026");
}

}  // namespace
}  // namespace travo
