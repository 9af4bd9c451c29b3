#pragma once

#include <string_view>

namespace travo {

struct System;

// The title screen of start-up; asks for today's date when the clock's is implausible.
void DateEntry(System& sys);

// Whether a typed MM/DD/YY answer passes the checks; fills the four-digit year.
bool CheckDateAnswer(std::string_view answer, int& month, int& day, int& year);

}  // namespace travo
