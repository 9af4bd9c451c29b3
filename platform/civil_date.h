#pragma once

#include <chrono>

namespace travo {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
inline long long DaysFromCivil(int year, int month, int day) {
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  return sys_days{date}.time_since_epoch().count();
}

struct CivilDate {
  int year;
  int month;
  int day;
};

inline CivilDate CivilFromDays(long long days) {
  using namespace std::chrono;
  const year_month_day date{sys_days{std::chrono::days{days}}};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

inline bool IsValidDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999) return false;
  using namespace std::chrono;
  return year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}}
      .ok();
}

// 0 = Sunday.
inline int WeekdayFromDays(long long days) {
  using namespace std::chrono;
  return static_cast<int>(weekday{sys_days{std::chrono::days{days}}}.c_encoding());
}

}  // namespace travo
