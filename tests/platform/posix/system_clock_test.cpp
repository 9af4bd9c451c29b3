#include "platform/posix/system_clock.h"

#include <gtest/gtest.h>

namespace travo {
namespace {

TEST(SystemClockTest, ProgramDateMovesTheDateOnly) {
  SystemClock clock;
  EXPECT_TRUE(clock.SetProgramDate(1990, 3, 15));
  const CivilTime set = clock.Now();
  EXPECT_EQ(set.year, 1990);
  EXPECT_EQ(set.month, 3);
  EXPECT_EQ(set.day, 15);
  EXPECT_EQ(set.weekday, 4);  // a Thursday

  EXPECT_FALSE(clock.SetProgramDate(1990, 2, 31));
  const CivilTime afterRefused = clock.Now();
  EXPECT_EQ(afterRefused.year, 1990);
  EXPECT_EQ(afterRefused.month, 3);
  EXPECT_EQ(afterRefused.day, 15);

  EXPECT_TRUE(clock.SetProgramDate(2000, 2, 29));
  const CivilTime leap = clock.Now();
  EXPECT_EQ(leap.day, 29);
  EXPECT_EQ(leap.weekday, 2);  // a Tuesday
  EXPECT_GE(leap.secondsSinceMidnight, 0);
  EXPECT_LT(leap.secondsSinceMidnight, 86400);
  EXPECT_NEAR(leap.secondsSinceMidnight, leap.hour * 3600 + leap.minute * 60 + leap.second, 1.0);
}

TEST(SystemClockTest, DatesTheCalendarRefuses) {
  SystemClock clock;
  for (const auto& [year, month, day] :
       {std::tuple{2001, 2, 29}, std::tuple{1990, 13, 1}, std::tuple{1990, 4, 31}, std::tuple{0, 1, 1},
        std::tuple{10000, 1, 1}, std::tuple{1990, 1, 0}}) {
    EXPECT_FALSE(clock.SetProgramDate(year, month, day)) << year << "-" << month << "-" << day;
  }
}

TEST(SystemClockTest, MonotonicSecondsOnlyGoForward) {
  SystemClock clock;
  const double first = clock.MonotonicSeconds();
  EXPECT_LE(first, SystemClock::Monotonic());
}

}  // namespace
}  // namespace travo
