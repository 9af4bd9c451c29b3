#include "travo/drill/drill_clock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "context/system.h"
#include "formats/number_text.h"
#include "graphic/screen_ops.h"
#include "key/read_key.h"
#include "sub1/midnight_timer.h"

namespace travo {

namespace {

// The clock is redrawn at least this often while a wait runs.
constexpr double kClockStep = 0.01;

std::string ElapsedText(double elapsed) {
  auto whole = static_cast<long long>(std::floor(elapsed));
  long long hours = whole / 3600;
  long long minutes = whole / 60 - 60 * hours;
  return PaddedDigits(hours, 2) + ":" + PaddedDigits(minutes, 2) + ":" + PaddedDigits(whole % 60, 2);
}

}  // namespace

void ShowDrillClock(System& sys) {
  double elapsed = TimerSecondsSince(static_cast<double>(sys.state.drillStartTime), Timer(sys));
  WriteAt(sys, sys.colours.infoColour[WindowSlot::kDrillBox1], 4, 65, ElapsedText(elapsed));
}

void WaitWithClock(System& sys, double seconds) {
  // Measured on the monotonic clock, so a wait across midnight lasts as long as any other.
  const double end = sys.clock.MonotonicSeconds() + (seconds > 0 ? seconds : 0);
  while (true) {
    ShowDrillClock(sys);
    double now = sys.clock.MonotonicSeconds();
    if (now >= end) return;
    sys.keyboard.WaitUntil(std::min(end, now + kClockStep));
  }
}

}  // namespace travo
