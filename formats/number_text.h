#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace travo {

// A number as the screen and the files show it: a leading blank when it is
// not negative, "-" otherwise; reals in their shortest single-precision form,
// without a zero before the point (" .5", " 12.5", " 50").
std::string NumberText(double value);
std::string NumberText(int value);

// The number a text begins with, 0 when it begins with none. Blanks are
// ignored; the reading stops at the first character that cannot continue the
// number (sign, digits, one point, an exponent).
double ReadNumber(std::string_view text);

// The last `width` digits of the value without its sign, padded with "0"
// ("07", "030").
std::string PaddedDigits(long long value, int width);

// Round to the nearest integer, a half to the even neighbour.
double RoundHalfEven(double value);

// Whether a rounded value fits a 16-bit signed integer.
bool FitsInt16(double value);
// Rounded (half to even) and clamped into the 16-bit range.
std::int16_t ToInt16(double value);

}  // namespace travo
