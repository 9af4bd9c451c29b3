/*
 * Checks the elapsed time drawn on the screen and the wait that keeps redrawing it, on a virtual
 * platform whose clock the tests set and advance. The order matters: the clock is set first, then
 * the timer is stored as the start of the drill, and only then does time pass. Most cases sit near
 * midnight, where the timer falls back to zero.
 */
#include "travo/drill/drill_clock.h"

#include <vector>

#include "key/read_key.h"
#include "support/drill_script.h"
#include "support/screen_fixture.h"

namespace travo {
namespace {

using DrillClock = testing::ScreenTest;

TEST_F(DrillClock, ShowsElapsedHoursMinutesAndSeconds) {
  struct Case {
    double elapsed;
    const char* text;
  };
  // Fractions are cut off, not rounded: 59.99 seconds still show as 00:00:59.
  const Case cases[] = {
      {0, "00:00:00"},    {59.99, "00:00:59"}, {60, "00:01:00"},     {187, "00:03:07"},
      {3599, "00:59:59"}, {3600, "01:00:00"},  {3661.5, "01:01:01"}, {36000, "10:00:00"},
  };
  for (const auto& c : cases) {
    vp.SetClock(2026, 12, 22, 10, 24, 0);
    sys.state.drillStartTime = static_cast<float>(Timer(sys));
    vp.Advance(c.elapsed);
    ShowDrillClock(sys);
    EXPECT_EQ(Text(4, 65, 8), c.text) << c.elapsed;
    EXPECT_EQ(Attr(4, 65), sys.colours.infoColour[WindowSlot::kDrillBox1]);
  }
}

TEST_F(DrillClock, PassAcrossMidnightShowsTheTrueElapsedTime) {
  struct Case {
    int hour, minute;
    double second;
    double elapsed;
    const char* text;
  };
  // From 23:00:00, 3725 seconds end at 00:02:05, where the timer reads 125 against a start of
  // 82800. The plain difference is negative; adding the 86400 seconds of a day gives 3725, shown
  // as 01:02:05.
  const Case cases[] = {
      {23, 59, 50, 25, "00:00:25"},
      {23, 0, 0, 3725, "01:02:05"},
      {23, 59, 59.999, 0.002, "00:00:00"},
      // The single that holds the start can lie a few milliseconds after the timer.
      {10, 24, 0.3, 0, "00:00:00"},
  };
  for (const auto& c : cases) {
    vp.SetClock(2026, 12, 22, c.hour, c.minute, c.second);
    sys.state.drillStartTime = static_cast<float>(Timer(sys));
    vp.Advance(c.elapsed);
    ShowDrillClock(sys);
    EXPECT_EQ(Text(4, 65, 8), c.text) << c.hour << ":" << c.minute << ":" << c.second;
  }
}

TEST_F(DrillClock, WaitLastsItsFullLengthAlsoAcrossMidnight) {
  struct Case {
    int hour, minute;
    double second;
    double wait;
  };
  // The third case ends exactly on midnight, the second and fourth beyond it.
  const Case cases[] = {
      {10, 0, 0, 0.05},
      {23, 59, 59.9, 2},
      {23, 59, 59.5, 0.5},
      {23, 59, 58, 3},
  };
  for (const auto& c : cases) {
    vp.SetClock(2026, 12, 22, c.hour, c.minute, c.second);
    // Measured on the monotonic clock, which does not fall back at midnight.
    double start = vp.MonotonicSeconds();
    WaitWithClock(sys, c.wait);
    EXPECT_NEAR(vp.MonotonicSeconds() - start, c.wait, 1e-9) << c.hour << ":" << c.second;
  }
}

TEST_F(DrillClock, WaitRedrawsTheClockEveryTenMillisecondsAndIgnoresKeys) {
  vp.SetClock(2026, 12, 22, 23, 59, 58.5);
  sys.state.drillStartTime = static_cast<float>(Timer(sys));
  // This key falls due inside the wait and must neither shorten it nor be taken from the queue.
  vp.PressAt(vp.MonotonicSeconds() + 0.2, keys::Char('Q'));
  std::vector<double> waits;
  std::vector<std::string> shown;
  vp.OnWait([&](VirtualPlatform& p) {
    waits.push_back(p.MonotonicSeconds());
    std::string text = testing::ScreenText(p.Video(), 4, 65, 8);
    // Only changes of text are kept, so the list holds each reading once, in order.
    if (shown.empty() || shown.back() != text) shown.push_back(text);
  });
  double start = vp.MonotonicSeconds();
  WaitWithClock(sys, 3);
  EXPECT_NEAR(vp.MonotonicSeconds() - start, 3, 1e-9);
  ASSERT_FALSE(waits.empty());
  // The first gap is measured from the start, so a late first redraw fails too.
  double previous = start;
  for (double at : waits) {
    EXPECT_LE(at - previous, 0.01 + 1e-9);
    previous = at;
  }
  // The last step may already read the full three seconds: the steps add up in binary fractions.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3),
            (std::vector<std::string>{"00:00:00", "00:00:01", "00:00:02"}));
  EXPECT_LE(shown.size(), 4u);
  EXPECT_EQ(Text(4, 65, 8), "00:00:03");
  EXPECT_EQ(vp.PendingKeys(), 1u);
}

}  // namespace
}  // namespace travo
