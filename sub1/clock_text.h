#pragma once

#include <string>

#include "platform/platform.h"

namespace travo {

// " 9:05:33 AM": 12-hour clock, hour right-aligned in two characters.
std::string ClockText(const CivilTime& time);
// "Sunday" to "Saturday".
std::string WeekdayText(int weekday);
// "09:05 AM", "12:15 PM", "1:05 PM".
std::string ShortClockText(const CivilTime& time);
// "12-22-2026".
std::string DateText(const CivilTime& time);
// "10:24:07".
std::string TimeText24(const CivilTime& time);

}  // namespace travo
