#include "platform/posix/system_clock.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "platform/civil_date.h"

namespace travo {

double SystemClock::Monotonic() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

namespace {

timespec MachineWallClock() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

std::tm MachineLocalTime(std::time_t second) {
  std::tm local{};
  ::localtime_r(&second, &local);
  return local;
}

}  // namespace

SystemClock::SystemClock() : SystemClock(MachineWallClock, MachineLocalTime) {}

SystemClock::SystemClock(WallClock wall, LocalTime local)
    : wall_(std::move(wall)), local_(std::move(local)) {}

CivilTime SystemClock::Now() {
  const timespec now = wall_();
  if (!localKnown_ || now.tv_sec != localSecond_) {
    localTime_ = local_(now.tv_sec);
    localSecond_ = now.tv_sec;
    localKnown_ = true;
  }
  const std::tm& local = localTime_;
  const long long days =
      DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + dateOffsetDays_;
  const CivilDate date = CivilFromDays(days);
  CivilTime time;
  time.year = date.year;
  time.month = date.month;
  time.day = date.day;
  time.hour = local.tm_hour;
  time.minute = local.tm_min;
  time.second = std::min(local.tm_sec, 59);  // a leap second stays inside the minute
  time.weekday = WeekdayFromDays(days);
  time.secondsSinceMidnight =
      time.hour * 3600.0 + time.minute * 60.0 + time.second + static_cast<double>(now.tv_nsec) * 1e-9;
  return time;
}

bool SystemClock::SetProgramDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return false;
  const CivilTime shown = Now();
  const long long today = DaysFromCivil(shown.year, shown.month, shown.day) - dateOffsetDays_;
  dateOffsetDays_ = DaysFromCivil(year, month, day) - today;
  return true;
}

}  // namespace travo
