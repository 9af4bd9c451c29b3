/*
 * Checks how long the key reader may sleep before something on the screen is due. Each test sets
 * the virtual clock, puts due times into the shared sys state or the options, and takes the
 * deadline less the monotonic time as the sleep. The due times are singles on the scale of Timer,
 * so the hour of the day decides how finely they can be told apart.
 */
#include "key/poll_deadline.h"

#include <optional>

#include "graphic/screen_ops.h"
#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;
using PollDeadline = ScreenTest;

TEST_F(PollDeadline, SleepsUntilTheNextThingDueAndLetsBeatsFallIntoStep) {
  struct Case {
    const char* what;
    std::optional<double> helpIn;     // seconds until the help line's next step
    std::optional<double> marqueeIn;  // seconds until the caller's next step
    bool menuClock;
    std::optional<double> drillPhase;  // fraction of the drill clock's second gone by
    double sleep;
  };
  // The clock stands at 0.85, so the next full second is 0.15 away. A sleep ends 1 ms past its
  // step, or 1 ms from now if the step is overdue. A step 0.04 after the earliest is waited for,
  // one 0.06 after it is not.
  const Case cases[] = {
      {"nothing moves: the longest poll", {}, {}, false, {}, kLongestPoll},
      {"the help line", 0.03, {}, false, {}, 0.031},
      {"a step already due", -0.5, {}, false, {}, 0.001},
      {"the marquee within the slack of the help line", 0.03, 0.07, false, {}, 0.071},
      {"the marquee past the slack", 0.03, 0.09, false, {}, 0.031},
      {"the menu clock's next second", {}, {}, true, {}, 0.151},
      {"the drill clock's next second", {}, {}, false, 0.9, 0.101},
      {"the clock joins a step just before it", 0.12, {}, true, {}, 0.151},
  };
  for (const Case& c : cases) {
    vp.SetClock(2026, 12, 22, 0, 0, 0.85);
    const double timer = Timer(sys);
    // Takes the clock text of an earlier case off the screen; left there, it would stretch the
    // drill case's 0.101 to 0.151.
    ClearScreen(sys);
    if (c.menuClock) WriteAt(sys, 30, 5, 65, "10:00:00 AM");
    sys.status.helpLineText = c.helpIn ? "...help..." : "";
    sys.state.helpLineOn = true;
    if (c.helpIn) sys.status.helpLine.nextTick = static_cast<float>(timer + *c.helpIn);
    KeyReaderOptions options;
    if (c.marqueeIn) options.dueAt = static_cast<float>(timer + *c.marqueeIn);
    if (c.drillPhase) {
      options.drill = true;
      // A phase of 0.9 means a start 20.9 seconds ago, so the next full second is 0.1 away.
      sys.state.drillStartTime = static_cast<float>(timer - 20 - *c.drillPhase);
    }
    const double sleep = NextPollDeadline(sys, options) - vp.MonotonicSeconds();
    EXPECT_NEAR(sleep, c.sleep, 0.0005) << c.what;
  }
}

TEST_F(PollDeadline, LateInTheDayTheSingleTickHasPassedWhenThePollWakes) {
  // At 17:00 a single's steps are 4 ms apart: a wake-up at the tick itself
  // would find the step not yet due and poll again.
  for (double second : {0.5, 0.501, 0.503, 0.507}) {
    vp.SetClock(2026, 12, 22, 17, 0, second);
    sys.status.helpLineText = "...help...";
    sys.state.helpLineOn = true;
    sys.status.helpLine.nextTick = static_cast<float>(Timer(sys) + 0.05);
    vp.Advance(NextPollDeadline(sys, {}) - vp.MonotonicSeconds());
    EXPECT_GT(static_cast<float>(Timer(sys)), sys.status.helpLine.nextTick) << second;
  }
}

TEST_F(PollDeadline, AHelpLineThatIsOffWakesNoOne) {
  sys.status.helpLineText = "...help...";
  sys.state.helpLineOn = false;
  // Overdue, so the sleep would be 0.001 if the line counted.
  sys.status.helpLine.nextTick = 0;
  EXPECT_DOUBLE_EQ(NextPollDeadline(sys, {}) - vp.MonotonicSeconds(), kLongestPoll);
}

}  // namespace
}  // namespace travo
