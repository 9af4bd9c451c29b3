#include "sub1/clock_text.h"

#include <array>

#include "formats/number_text.h"

namespace travo {

std::string ClockText(const CivilTime& time) {
  int hour = time.hour % 12;
  if (hour == 0) hour = 12;
  std::string hourText = hour < 10 ? " " + std::to_string(hour) : std::to_string(hour);
  return hourText + ":" + PaddedDigits(time.minute, 2) + ":" + PaddedDigits(time.second, 2) +
         (time.hour < 12 ? " AM" : " PM");
}

std::string WeekdayText(int weekday) {
  static constexpr std::array<const char*, 7> kNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                        "Thursday", "Friday", "Saturday"};
  return kNames[static_cast<std::size_t>(((weekday % 7) + 7) % 7)];
}

std::string ShortClockText(const CivilTime& time) {
  std::string minutes = ":" + PaddedDigits(time.minute, 2);
  if (time.hour >= 13) return std::to_string(time.hour - 12) + minutes + " PM";
  return PaddedDigits(time.hour, 2) + minutes + (time.hour < 12 ? " AM" : " PM");
}

std::string DateText(const CivilTime& time) {
  return PaddedDigits(time.month, 2) + "-" + PaddedDigits(time.day, 2) + "-" + PaddedDigits(time.year, 4);
}

std::string TimeText24(const CivilTime& time) {
  return PaddedDigits(time.hour, 2) + ":" + PaddedDigits(time.minute, 2) + ":" + PaddedDigits(time.second, 2);
}

}  // namespace travo
