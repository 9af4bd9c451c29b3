#include "platform/posix/system_clock.h"

#include <gtest/gtest.h>

#include <ctime>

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

// A wall clock the test sets, in a zone whose offset it changes, counting
// the zone's look-ups.
struct FakeWall {
  timespec now{};
  long offsetSeconds = 0;
  int lookUps = 0;

  SystemClock Clock() {
    return SystemClock([this] { return now; },
                       [this](std::time_t second) {
                         ++lookUps;
                         const std::time_t shifted = second + offsetSeconds;
                         std::tm local{};
                         ::gmtime_r(&shifted, &local);
                         return local;
                       });
  }
  void Set(std::time_t second, long nanoseconds) { now = {second, nanoseconds}; }
};

// 2027-01-02 12:00:00 UTC.
constexpr std::time_t kNoon = 1798891200;

TEST(SystemClockTest, TheMinuteTurnsAtItsSecond) {
  FakeWall wall;
  SystemClock clock = wall.Clock();
  wall.Set(kNoon + 59, 900000000);
  EXPECT_EQ(clock.Now().minute, 0);
  EXPECT_EQ(clock.Now().second, 59);
  wall.Set(kNoon + 60, 100000000);
  const CivilTime next = clock.Now();
  EXPECT_EQ(next.minute, 1);
  EXPECT_EQ(next.second, 0);
  EXPECT_NEAR(next.secondsSinceMidnight, 12 * 3600 + 60.1, 1e-6);
}

TEST(SystemClockTest, AZoneChangeShowsFromTheNextSecond) {
  FakeWall wall;
  SystemClock clock = wall.Clock();
  wall.Set(kNoon, 0);
  EXPECT_EQ(clock.Now().hour, 12);
  // Summer time begins, or the machine moves to another zone, between two seconds.
  wall.offsetSeconds = 3600 + 30 * 60;
  wall.Set(kNoon + 1, 0);
  const CivilTime moved = clock.Now();
  EXPECT_EQ(moved.hour, 13);
  EXPECT_EQ(moved.minute, 30);
  EXPECT_EQ(moved.second, 1);
  // Across midnight the date follows the zone too.
  wall.offsetSeconds = 12 * 3600;
  wall.Set(kNoon + 2, 0);
  const CivilTime tomorrow = clock.Now();
  EXPECT_EQ(tomorrow.day, 3);
  EXPECT_EQ(tomorrow.hour, 0);
  EXPECT_EQ(tomorrow.weekday, 0);  // a Sunday
}

TEST(SystemClockTest, OneZoneLookUpASecondWithTheFractionsStillMoving) {
  FakeWall wall;
  SystemClock clock = wall.Clock();
  double last = -1;
  for (long tenth = 0; tenth < 10; ++tenth) {
    wall.Set(kNoon + 5, tenth * 100000000);
    const double seconds = clock.Now().secondsSinceMidnight;
    EXPECT_GT(seconds, last);
    last = seconds;
  }
  EXPECT_EQ(wall.lookUps, 1);
  wall.Set(kNoon + 6, 0);
  EXPECT_EQ(clock.Now().second, 6);
  EXPECT_EQ(wall.lookUps, 2);
}

TEST(SystemClockTest, TheProgramDateHoldsWithAClockThatIsNotTheMachines) {
  FakeWall wall;
  SystemClock clock = wall.Clock();
  wall.Set(kNoon, 0);
  EXPECT_TRUE(clock.SetProgramDate(1990, 3, 15));
  wall.Set(kNoon + 86400, 0);  // a day later
  const CivilTime later = clock.Now();
  EXPECT_EQ(later.day, 16);
  EXPECT_EQ(later.month, 3);
  EXPECT_EQ(later.year, 1990);
}

}  // namespace
}  // namespace travo
