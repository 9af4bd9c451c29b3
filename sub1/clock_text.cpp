#include "sub1/clock_text.h"

#include <array>
#include <cstdio>

namespace travo {

namespace {

std::string TwoDigits(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", value % 100);
  return buffer;
}

}  // namespace

std::string ClockText(const CivilTime& time) {
  int hour = time.hour % 12;
  if (hour == 0) hour = 12;
  std::string hourText = hour < 10 ? " " + std::to_string(hour) : std::to_string(hour);
  return hourText + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second) +
         (time.hour < 12 ? " AM" : " PM");
}

std::string WeekdayText(int weekday) {
  static constexpr std::array<const char*, 7> kNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                        "Thursday", "Friday", "Saturday"};
  return kNames[static_cast<std::size_t>(((weekday % 7) + 7) % 7)];
}

std::string ShortClockText(const CivilTime& time) {
  std::string minutes = ":" + TwoDigits(time.minute);
  if (time.hour >= 13) return std::to_string(time.hour - 12) + minutes + " PM";
  return TwoDigits(time.hour) + minutes + (time.hour < 12 ? " AM" : " PM");
}

std::string DateText(const CivilTime& time) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", time.month % 100, time.day % 100, time.year % 10000);
  return buffer;
}

std::string TimeText24(const CivilTime& time) {
  return TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second);
}

}  // namespace travo
