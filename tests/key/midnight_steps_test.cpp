// Everything that moves while the program waits, run in its own poll loop on
// the virtual clock across midnight.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphic/screen_ops.h"
#include "key/menu_wait.h"
#include "key/read_key.h"
#include "screen/default_colours.h"
#include "screen/menu_screen.h"
#include "sub1/clock_text.h"
#include "support/drill_script.h"
#include "travo/drill/drill_clock.h"

namespace travo {
namespace {

constexpr double kDay = 86400;

struct SteppedThing {
  const char* name;
  double period;  // seconds between two steps
  // Waits in the thing's own loop until a key comes.
  std::function<void(System&)> wait;
  // What the thing has shown or kept; a change is a step.
  std::function<std::string(System&, VirtualPlatform&)> observe;
};

std::vector<SteppedThing> SteppedThings() {
  return {
      {"marquee", 0.1,
       [](System& sys) {
         KeyPress key;
         bool idleShown = false;
         WindowSlot slot = WindowSlot::kMainMenu;
         WaitWithMarquee(sys, key, idleShown, MarqueeText(sys), slot, false);
       },
       [](System& sys, VirtualPlatform&) { return std::to_string(sys.status.marquee.position); }},
      {"help line", 0.1,
       [](System& sys) {
         sys.state.helpLineOn = true;
         StartHelpText(sys, std::string(200, 'h'));
         ReadKey(sys, {}, WindowSlot::kMainMenu);
       },
       [](System& sys, VirtualPlatform&) { return std::to_string(sys.status.helpLine.position); }},
      {"drill clock", 1,
       [](System& sys) {
         sys.hotKeys.drillClock = ShowDrillClock;
         sys.state.drillStartTime = static_cast<float>(Timer(sys));
         ReadKey(sys, {.drill = true}, WindowSlot::kMainMenu);
       },
       [](System&, VirtualPlatform& vp) { return testing::ScreenText(vp.Video(), 4, 65, 8); }},
      {"menu clock", 1,
       [](System& sys) {
         WriteAt(sys, 30, 5, 65, ClockText(sys.clock.Now()));
         ReadKey(sys, {}, WindowSlot::kMainMenu);
       },
       [](System&, VirtualPlatform& vp) { return testing::ScreenText(vp.Video(), 5, 65, 11); }},
  };
}

TEST(MidnightSteps, EveryThingKeepsItsPaceAcrossMidnightOneStepPerPoll) {
  struct Case {
    const char* what;
    double start;  // timer seconds from the midnight before, past kDay on the next day
    // The program does not poll from this timer on until the timer reads `jumpTo`.
    std::optional<double> jumpFrom;
    double jumpTo = 0;
  };
  const Case cases[] = {
      {"steps through the last two seconds", kDay - 2, {}},
      {"steps at another phase", kDay - 1.95, {}},
      {"a step at 23:59:59.9x", kDay - 0.07, {}},
      {"a step just before midnight", kDay - 0.004, {}},
      {"a poll that wakes long after midnight", kDay - 10, kDay - 5, kDay + 40},
      {"a poll that wakes long after, just before midnight", kDay - 600, kDay - 599.5, kDay - 0.5},
      {"a poll that wakes just after midnight", kDay - 3, kDay - 1.5, kDay + 0.01},
  };
  for (const SteppedThing& thing : SteppedThings()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(thing.name) + ": " + c.what);
      VirtualPlatform vp;
      System sys{vp.Parts()};
      LoadColourDefaults(sys);
      vp.SetClock(2026, 12, 22, 0, 0, c.start);
      const double t0 = vp.MonotonicSeconds();
      const double jump = c.jumpFrom ? c.jumpTo - *c.jumpFrom : 0;
      // Three seconds into the new day, or after the gap.
      const double end = t0 + std::max(kDay, c.jumpTo) + 3 - c.start;
      vp.PressAt(end, keys::kEsc);
      std::optional<double> jumpedAt;
      std::vector<double> steps;
      std::string shown;
      vp.OnWait([&](VirtualPlatform& p) {
        const std::string now = thing.observe(sys, p);
        if (now != shown) steps.push_back(p.MonotonicSeconds());
        shown = now;
        if (c.jumpFrom && !jumpedAt && p.MonotonicSeconds() - t0 >= *c.jumpFrom - c.start) {
          p.Advance(jump);
          jumpedAt = p.MonotonicSeconds();
        }
      });
      thing.wait(sys);
      ASSERT_GE(steps.size(), 2u);
      EXPECT_LE(steps.front() - t0, thing.period + 0.03);
      EXPECT_GE(end - steps.back(), -0.001);
      EXPECT_LE(end - steps.back(), thing.period + 0.03);
      for (std::size_t i = 1; i < steps.size(); ++i) {
        if (jumpedAt && steps[i - 1] < *jumpedAt && steps[i] >= *jumpedAt) {
          // The first poll after the gap takes one step at once.
          EXPECT_NEAR(steps[i], *jumpedAt, 1e-9) << "after the gap";
          continue;
        }
        const double gap = steps[i] - steps[i - 1];
        // A clock's first change after the start or the gap comes at its next whole second.
        const bool phase = i == 1 || (jumpedAt && steps[i - 1] == *jumpedAt);
        if (!phase) {
          EXPECT_GE(gap, thing.period - 0.01) << "step " << i << " at " << steps[i] - t0;
        }
        EXPECT_LE(gap, thing.period + 0.03) << "step " << i << " at " << steps[i] - t0;
        if ((!phase && gap < thing.period - 0.01) || gap > thing.period + 0.03)
          break;  // one message is enough
      }
    }
  }
}

}  // namespace
}  // namespace travo
