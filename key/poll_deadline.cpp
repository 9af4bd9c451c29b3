#include "key/poll_deadline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "context/system.h"
#include "sub1/midnight_timer.h"

namespace travo {

namespace {

// A millisecond past the step: a wake-up that came sooner would find nothing to do.
double UntilTick(double timer, float tick) { return SecondsUntilTimerStep(tick, timer) + 0.001; }

double UntilNextSecond(double seconds) { return 1.0 - (seconds - std::floor(seconds)) + 0.001; }

}  // namespace

double NextPollDeadline(System& sys, const KeyReaderOptions& options) {
  const ProgramState& state = sys.state;
  const double timer = Timer(sys);
  std::vector<double> due{kLongestPoll};
  if (!sys.status.helpLineText.empty() && state.helpLineOn) {
    due.push_back(UntilTick(timer, sys.status.helpLine.nextTick));
  }
  if (options.dueAt) due.push_back(UntilTick(timer, *options.dueAt));
  if (MenuClockShown(sys)) due.push_back(UntilNextSecond(timer));
  if (options.drill) {
    due.push_back(UntilNextSecond(TimerSecondsSince(static_cast<double>(state.drillStartTime), timer)));
  }
  const double first = *std::min_element(due.begin(), due.end());
  double wait = first;
  for (double d : due) {
    if (d <= first + kStepSlack) wait = std::max(wait, d);
  }
  return sys.clock.MonotonicSeconds() + wait;
}

}  // namespace travo
