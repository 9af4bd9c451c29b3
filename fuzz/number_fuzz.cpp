// Numbers and fields typed by users or found in hand-edited files.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/field_reader.h"
#include "formats/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  double value = travo::ReadNumber(text);
  travo::NumberText(value);
  travo::ToInt16(value);
  travo::FitsInt16(value);
  travo::RoundHalfEven(value);
  travo::FieldReader reader(text);
  std::string field;
  for (int i = 0; i < 64 && !reader.AtEnd(); ++i) {
    double number = 0;
    if (i % 3 == 2) {
      reader.ReadText(field);
    } else if (reader.ReadNumber(number) == travo::FieldReader::Result::kRead) {
      travo::NumberText(number);
    }
  }
  return 0;
}
