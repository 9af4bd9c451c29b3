#include "formats/field_reader.h"

#include <cmath>

#include "formats/number_text.h"

namespace travo {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
// A lone Ctrl-Z marks the end of many old text files.
bool IsSeparator(char c) { return IsBlank(c) || IsLineBreak(c) || c == ',' || c == '\x1a'; }

}  // namespace

bool FieldReader::AtEnd() const {
  for (std::size_t i = pos_; i < bytes_.size(); ++i) {
    if (!IsBlank(bytes_[i]) && !IsLineBreak(bytes_[i]) && bytes_[i] != '\x1a') return false;
  }
  return true;
}

void FieldReader::SkipBlanks() {
  while (pos_ < bytes_.size() && IsBlank(bytes_[pos_])) ++pos_;
}

void FieldReader::SkipLineBreaks() {
  while (pos_ < bytes_.size() && (IsBlank(bytes_[pos_]) || IsLineBreak(bytes_[pos_]))) ++pos_;
}

void FieldReader::EndField() {
  SkipBlanks();
  if (pos_ >= bytes_.size()) return;
  if (bytes_[pos_] == ',' || bytes_[pos_] == '\x1a') {
    ++pos_;
  } else if (bytes_[pos_] == '\r') {
    ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  } else if (bytes_[pos_] == '\n') {
    ++pos_;
  }
}

FieldReader::Result FieldReader::ReadNumber(double& value) {
  if (AtEnd()) {
    pos_ = bytes_.size();
    return Result::kPastEnd;
  }
  SkipLineBreaks();
  std::size_t start = pos_;
  while (pos_ < bytes_.size() && !IsSeparator(bytes_[pos_])) ++pos_;
  std::string_view token = bytes_.substr(start, pos_ - start);
  EndField();
  // The whole field must be a number; anything else leaves the target alone.
  // Large and tiny values are written with an exponent, so one is allowed.
  std::string_view digits = token;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  bool sawDigit = false;
  bool sawPoint = false;
  std::size_t i = 0;
  for (; i < digits.size(); ++i) {
    const char c = digits[i];
    if (c >= '0' && c <= '9') {
      sawDigit = true;
    } else if (c == '.' && !sawPoint) {
      sawPoint = true;
    } else {
      break;
    }
  }
  if (!sawDigit) return Result::kNotANumber;
  if (i < digits.size()) {
    if (std::string_view("EeDd").find(digits[i]) == std::string_view::npos) return Result::kNotANumber;
    ++i;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) ++i;
    const std::size_t exponentStart = i;
    while (i < digits.size() && digits[i] >= '0' && digits[i] <= '9') ++i;
    if (i == exponentStart || i != digits.size()) return Result::kNotANumber;
  }
  double read = travo::ReadNumber(token);
  if (!std::isfinite(read)) return Result::kNotANumber;
  value = read;
  return Result::kRead;
}

FieldReader::Result FieldReader::ReadText(std::string& value) {
  if (AtEnd()) {
    pos_ = bytes_.size();
    return Result::kPastEnd;
  }
  SkipLineBreaks();
  std::size_t start = pos_;
  while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineBreak(bytes_[pos_])) ++pos_;
  std::string_view text = bytes_.substr(start, pos_ - start);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  value = std::string(text);
  EndField();
  return Result::kRead;
}

}  // namespace travo
