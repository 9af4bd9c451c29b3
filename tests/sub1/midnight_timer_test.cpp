#include "sub1/midnight_timer.h"

#include <gtest/gtest.h>

#include <optional>

namespace travo {
namespace {

TEST(TimerStep, IsDueOncePerCallAndWhenTheDayHasTurned) {
  struct Case {
    const char* what;
    float tick;
    float timer;
    std::optional<float> nextTick;  // empty: not due
    double secondsUntilDue;
  };
  const Case cases[] = {
      {"before the tick", 100.1f, 100.05f, {}, 0.05},
      {"past the tick", 100.1f, 100.2f, 100.3f, 0},
      {"long past the tick: one step", 100.1f, 5000.0f, 5000.1f, 0},
      {"the step at 23:59:59.95 ticks past the day's end", 86399.85f, 86399.95f, 86400.05f, 0},
      {"the tick past the day's end, before midnight", 86400.05f, 86399.99f, {}, 0.06},
      {"the tick past the day's end, after midnight", 86400.05f, 0.02f, 0.12f, 0},
      {"a tick of the evening before, in the morning", 72000.1f, 30000.0f, 30000.1f, 0},
      {"a tick late in the day, just after midnight", 86390.1f, 0.0f, 0.1f, 0},
      {"the clock set back a little waits", 500.1f, 499.5f, {}, 0.6},
      {"the clock set back an hour steps", 7200.1f, 3600.0f, 3600.1f, 0},
  };
  for (const Case& c : cases) {
    float tick = c.tick;
    const bool due = TakeTimerStep(tick, c.timer);
    EXPECT_EQ(due, c.nextTick.has_value()) << c.what;
    EXPECT_FLOAT_EQ(tick, c.nextTick.value_or(c.tick)) << c.what;
    // Within a single's step of the tick: 8 ms late in the day.
    EXPECT_NEAR(SecondsUntilTimerStep(c.tick, static_cast<double>(c.timer)), c.secondsUntilDue, 0.01)
        << c.what;
  }
}

TEST(TimerStep, AWakeUpAtTheSecondsUntilDueFindsTheStepDue) {
  for (const float timer : {10.0f, 43200.37f, 86399.0f, 86399.93f, 86399.99f}) {
    float tick = timer - 0.2f;
    ASSERT_TRUE(TakeTimerStep(tick, timer)) << timer;
    const double woken =
        static_cast<double>(timer) + SecondsUntilTimerStep(tick, static_cast<double>(timer)) + 0.001;
    const double wrapped = woken >= 86400 ? woken - 86400 : woken;
    EXPECT_TRUE(TakeTimerStep(tick, static_cast<float>(wrapped))) << timer;
  }
}

TEST(TimerSecondsSince, CountsThePassThroughMidnight) {
  struct Case {
    double start, now, elapsed;
  };
  const Case cases[] = {
      {100, 130.5, 30.5}, {86390, 5, 15}, {86399.99, 0.01, 0.02}, {100.003, 100, 0}, {0, 86399, 86399},
  };
  for (const Case& c : cases) EXPECT_NEAR(TimerSecondsSince(c.start, c.now), c.elapsed, 1e-9) << c.start;
}

}  // namespace
}  // namespace travo
