#include "formats/profile_text.h"

#include "formats/field_reader.h"
#include "formats/number_text.h"

namespace travo {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kLargestWordSize = 16;
// As much as a line of text input holds; what a hand edit puts beyond it means nothing.
constexpr std::size_t kLongestLine = 255;

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// The text with every line cut to its first kLongestLine bytes.
std::string ShortenedLines(std::string_view bytes) {
  std::string kept;
  std::size_t lineLength = 0;
  for (const char c : bytes) {
    if (IsLineBreak(c)) {
      lineLength = 0;
    } else if (++lineLength > kLongestLine) {
      continue;
    }
    kept.push_back(c);
  }
  return kept;
}

std::string IntegerLine(int value) { return NumberText(value) + " " + std::string(kLineEnd); }
std::string DecimalLine(float value) {
  return NumberText(static_cast<double>(value)) + " " + std::string(kLineEnd);
}

// False once the file is past its end.
bool ReadInt16(FieldReader& reader, std::int16_t& target) {
  double value = 0;
  FieldReader::Result result = reader.ReadNumber(value);
  if (result == FieldReader::Result::kPastEnd) return false;
  if (result == FieldReader::Result::kRead && FitsInt16(value)) target = ToInt16(value);
  return true;
}

// A flash speed is taken as F2 takes it: above 0 and below 1000. A larger one
// from a hand-edited file would keep a word on the screen for hours.
bool ReadFlashSpeed(FieldReader& reader, float& target) {
  double value = 0;
  FieldReader::Result result = reader.ReadNumber(value);
  if (result == FieldReader::Result::kPastEnd) return false;
  const auto speed = static_cast<float>(value);  // judged as it will be kept and written
  if (result == FieldReader::Result::kRead && speed > 0 && speed < 1000) target = speed;
  return true;
}

}  // namespace

std::string ProfileText(const UserProfile& profile) {
  std::string text;
  for (int i = 1; i <= kProfileOptionCount; ++i)
    text += IntegerLine(profile.options[static_cast<std::size_t>(i)]);
  text += DecimalLine(profile.flashSpeed);
  text += profile.listFileName + std::string(kLineEnd);
  text += IntegerLine(profile.loadWordSize);
  return text;
}

namespace {

// A hand-edited choice of 0, -1 or 99 would show as nothing in the setup
// window and be written back as it is.
void KeepChoicesInRange(UserProfile& profile) {
  for (int i = 3; i <= kProfileOptionCount; ++i) {
    auto& choice = profile.options[static_cast<std::size_t>(i)];
    const int choices = kProfileChoices[static_cast<std::size_t>(i)];
    choice = static_cast<std::int16_t>(std::max<int>(choice, 1));
    if (choices > 0) choice = static_cast<std::int16_t>(std::min<int>(choice, choices));
  }
}

void ReadProfileFields(UserProfile& profile, std::string_view bytes) {
  const std::string lines = ShortenedLines(bytes);
  FieldReader reader(lines);
  for (int i = 1; i <= kProfileOptionCount; ++i) {
    if (!ReadInt16(reader, profile.options[static_cast<std::size_t>(i)])) return;
  }
  if (!ReadFlashSpeed(reader, profile.flashSpeed)) return;
  std::string name;
  if (reader.ReadText(name) == FieldReader::Result::kPastEnd) return;
  // The name becomes a path on the data drive and is shown in a field of twelve
  // cells: a hand-edited profile must not lead elsewhere nor write past it. An
  // empty name is no list; kept empty, it would be written as an empty line that
  // the next read skips, taking the word size for the name.
  profile.listFileName = IsListFileName(name) ? name : std::string(kNoFileName);
  std::int16_t size = profile.loadWordSize;
  if (!ReadInt16(reader, size)) return;
  // As when the size is typed: anything outside 1 to 16 means every length.
  profile.loadWordSize = size >= 0 && size <= kLargestWordSize ? size : 0;
}

}  // namespace

void ApplyProfileText(UserProfile& profile, std::string_view bytes) {
  ReadProfileFields(profile, bytes);
  KeepChoicesInRange(profile);
}

}  // namespace travo
