#pragma once

#include "platform/clock.h"

namespace travo {

// The machine's clocks, for every front end: CLOCK_MONOTONIC for durations,
// local time for the wall clock, with the program's own date kept as an
// offset (the machine's clock is never changed).
class SystemClock : public Clock {
 public:
  // The monotonic seconds every wait of the front ends counts in.
  static double Monotonic();

  double MonotonicSeconds() override { return Monotonic(); }
  CivilTime Now() override;
  bool SetProgramDate(int year, int month, int day) override;

 private:
  long long dateOffsetDays_ = 0;
};

}  // namespace travo
