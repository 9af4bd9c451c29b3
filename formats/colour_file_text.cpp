#include "formats/colour_file_text.h"

#include <algorithm>
#include <span>

#include "formats/field_reader.h"
#include "formats/number_text.h"

namespace travo {

namespace {

// False once the file is past its end.
bool ReadInto(FieldReader& reader, std::int16_t& target) {
  double value = 0;
  FieldReader::Result result = reader.ReadNumber(value);
  if (result == FieldReader::Result::kPastEnd) return false;
  if (result == FieldReader::Result::kRead && FitsInt16(value)) target = ToInt16(value);
  return true;
}

std::string Line(std::span<const std::int16_t> values) {
  std::string line;
  for (const int v : values) {
    if (!line.empty()) line += ',';
    line += std::to_string(v);
  }
  return line + "\r\n";
}

}  // namespace

void ApplyColourFileText(ColourFileValues& values, std::string_view bytes) {
  FieldReader reader(bytes);
  for (std::int16_t& field : values.screen) {
    if (!ReadInto(reader, field)) return;
  }
  for (int slot = 0; slot < kColourFileSlots && !reader.AtEnd(); ++slot) {
    for (std::int16_t& role : values.slots[static_cast<std::size_t>(slot)]) {
      if (!ReadInto(reader, role)) return;
    }
  }
}

std::string ColourFileText(const ColourFileValues& values, int lastSlot) {
  std::string text = Line(values.screen);
  for (int slot = 0; slot <= std::min(lastSlot, kColourFileSlots - 1); ++slot) {
    text += Line(values.slots[static_cast<std::size_t>(slot)]);
  }
  return text;
}

}  // namespace travo
