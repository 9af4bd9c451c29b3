#include "formats/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The browser reads a decimal number correctly rounded, as strtod does: the
// page then carries none of the C library's long-double reading.
// clang-format off
EM_JS(double, travo_page_read_decimal, (const char* text), { return parseFloat(UTF8ToString(text)); });
// clang-format on
#endif

namespace travo {

namespace {

// Seven significant digits are all a single carries, so that is what is shown.
std::string ShortestSingle(float magnitude) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(magnitude));
  std::string text(buffer);
  if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
  return text;
}

}  // namespace

std::string NumberText(double value) {
  float single = static_cast<float>(value);
  if (std::isnan(single)) return " 0";
  if (std::isinf(single)) return single < 0 ? "-1.701412E+38" : " 1.701412E+38";
  std::string digits = ShortestSingle(std::fabs(single));
  return (single < 0 ? "-" : " ") + digits;
}

std::string NumberText(int value) {
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  return (value < 0 ? "-" : " ") + digits;
}

double ReadNumber(std::string_view text) {
  std::string compact;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') compact.push_back(c);
  }
  std::size_t i = 0;
  std::string number;
  if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) number.push_back(compact[i++]);
  bool digits = false;
  while (i < compact.size() && compact[i] >= '0' && compact[i] <= '9') {
    number.push_back(compact[i++]);
    digits = true;
  }
  if (i < compact.size() && compact[i] == '.') {
    number.push_back(compact[i++]);
    while (i < compact.size() && compact[i] >= '0' && compact[i] <= '9') {
      number.push_back(compact[i++]);
      digits = true;
    }
  }
  if (!digits) return 0;
  if (i < compact.size() &&
      (compact[i] == 'E' || compact[i] == 'e' || compact[i] == 'D' || compact[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < compact.size() && (compact[j] == '+' || compact[j] == '-')) exponent.push_back(compact[j++]);
    bool exponentDigits = false;
    while (j < compact.size() && compact[j] >= '0' && compact[j] <= '9' && exponent.size() < 8) {
      exponent.push_back(compact[j++]);
      exponentDigits = true;
    }
    if (exponentDigits) number += exponent;
  }
  const char* first = number.data();
  if (*first == '+') ++first;
#ifdef __EMSCRIPTEN__
  // The text is a sign, digits, a point and an exponent: nothing but a number.
  const double value = travo_page_read_decimal(first);
  const bool outOfRange =
      std::isinf(value) ||
      (value == 0 && number.substr(0, number.find('e')).find_first_of("123456789") != std::string::npos);
#else
  // strtod, as every C++ library has it for double: the program never changes
  // LC_NUMERIC, so the point is the decimal point.
  errno = 0;
  const double value = std::strtod(first, nullptr);
  const bool outOfRange = errno == ERANGE && (value == 0 || std::isinf(value));
#endif
  // Too large or too small is infinite.
  if (outOfRange) {
    return number[0] == '-' ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
  }
  return value;
}

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  return std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
}

bool FitsInt16(double value) {
  double rounded = RoundHalfEven(value);
  return rounded >= -32768.0 && rounded <= 32767.0;
}

std::int16_t ToInt16(double value) {
  if (std::isnan(value)) return 0;
  double rounded = RoundHalfEven(value);
  if (rounded < -32768.0) return -32768;
  if (rounded > 32767.0) return 32767;
  return static_cast<std::int16_t>(rounded);
}

std::string PaddedDigits(long long value, int width) {
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits = std::string(static_cast<std::size_t>(width), '0') + std::to_string(magnitude);
  return digits.substr(digits.size() - static_cast<std::size_t>(width));
}

}  // namespace travo
