#pragma once

namespace travo {

struct CivilTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 6;                  // 0 = Sunday
  double secondsSinceMidnight = 0;  // with fractions
};

// Time for every front end: a monotonic clock for durations and the wall
// clock with the program's own date applied.
class Clock {
 public:
  virtual ~Clock() = default;

  virtual double MonotonicSeconds() = 0;
  virtual CivilTime Now() = 0;
  // Sets the program date (never the machine's clock); false for a date that
  // does not exist.
  virtual bool SetProgramDate(int year, int month, int day) = 0;
};

}  // namespace travo
