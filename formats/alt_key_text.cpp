#include "formats/alt_key_text.h"

#include "formats/field_reader.h"
#include "formats/number_text.h"

namespace travo {

namespace {

enum class Field { kRead, kSkip, kPastEnd };

Field ReadCode(FieldReader& reader, std::int16_t& code, bool& outOfRange) {
  double value = 0;
  switch (reader.ReadNumber(value)) {
    case FieldReader::Result::kPastEnd: return Field::kPastEnd;
    case FieldReader::Result::kNotANumber: return Field::kSkip;
    case FieldReader::Result::kRead: break;
  }
  const double rounded = RoundHalfEven(value);
  if (rounded < 0 || rounded > 255) {
    outOfRange = true;
    return Field::kSkip;
  }
  code = static_cast<std::int16_t>(rounded);
  return Field::kRead;
}

}  // namespace

bool ReadAltKeyText(std::string_view bytes, AltKeyTable& table) {
  table = AltKeyTable{};
  AltKeyTable read;
  FieldReader reader(bytes);
  while (!reader.AtEnd() && read.count + 1 <= kMostAltKeyPairs) {
    AltKeyEntry entry;
    bool outOfRange = false;
    const Field scan = ReadCode(reader, entry.scan, outOfRange);
    if (scan == Field::kPastEnd) break;
    const Field code = ReadCode(reader, entry.code, outOfRange);
    if (outOfRange) return false;
    // A pair cut short by the end of the file is no pair.
    if (code == Field::kPastEnd) break;
    if (scan == Field::kSkip || code == Field::kSkip) continue;
    read.entries[static_cast<std::size_t>(++read.count)] = entry;
  }
  table = read;
  return true;
}

}  // namespace travo
