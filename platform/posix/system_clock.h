#pragma once

#include <ctime>
#include <functional>

#include "platform/clock.h"

namespace travo {

// The machine's clocks, for every front end: CLOCK_MONOTONIC for durations,
// local time for the wall clock, with the program's own date kept as an
// offset (the machine's clock is never changed).
class SystemClock : public Clock {
 public:
  // The wall clock as CLOCK_REALTIME reads it, and the local time of one of its seconds.
  using WallClock = std::function<timespec()>;
  using LocalTime = std::function<std::tm(std::time_t)>;

  SystemClock();
  // Other clocks and zones than the machine's, for the tests.
  SystemClock(WallClock wall, LocalTime local);

  // The monotonic seconds every wait of the front ends counts in.
  static double Monotonic();

  double MonotonicSeconds() override { return Monotonic(); }
  CivilTime Now() override;
  bool SetProgramDate(int year, int month, int day) override;

 private:
  WallClock wall_;
  LocalTime local_;
  // The local time of the last second asked about: the program asks many
  // times a second, and the C library's answer costs the page a call out to
  // the browser's Date. A new second, so a new minute or zone, asks again.
  std::time_t localSecond_ = 0;
  std::tm localTime_{};
  bool localKnown_ = false;
  long long dateOffsetDays_ = 0;
};

}  // namespace travo
