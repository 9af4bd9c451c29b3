#include "sub1/midnight_timer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace travo {

namespace {

constexpr double kSecondsPerDay = 86400;
// How far below a tick the timer may read, past a step's length, before only
// a new day explains it.
constexpr double kDayTurnedMargin = 1;

// The stored tick is at most one step above the timer of the step that stored
// it; a timer well below that has started a new day.
bool DayTurned(float nextTick, double timer) {
  return timer < static_cast<double>(nextTick) - static_cast<double>(kTimerStep) - kDayTurnedMargin;
}

}  // namespace

bool TakeTimerStep(float& nextTick, float timer) {
  if (!(timer > nextTick) && !DayTurned(nextTick, static_cast<double>(timer))) return false;
  nextTick = timer + kTimerStep;
  return true;
}

double SecondsUntilTimerStep(float nextTick, double timer) {
  if (DayTurned(nextTick, timer)) return 0;
  // The step compares the timer as a single, so it is due one single's step
  // past the tick (8 ms late in the day).
  const double passed = static_cast<double>(std::nextafter(nextTick, std::numeric_limits<float>::infinity()));
  return std::max(passed - timer, 0.0);
}

double TimerSecondsSince(double start, double now) {
  double elapsed = now - start;
  if (elapsed < 0) elapsed = elapsed > -1 ? 0 : elapsed + kSecondsPerDay;
  return elapsed;
}

}  // namespace travo
