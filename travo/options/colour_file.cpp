#include "travo/options/colour_file.h"

#include <algorithm>
#include <array>

#include "context/system.h"
#include "formats/field_reader.h"
#include "formats/number_text.h"
#include "travo/errors/error_handler.h"

namespace travo {

namespace {

// A colour file the program writes is about 600 bytes; the rest of a longer one is not read.
constexpr std::size_t kColourFileLimit = 64 * 1024;

// The order of the roles on each slot line of the file.
std::array<ColourAttr*, 7> SlotRoles(ColourScheme& s, int slot) {
  return {&s.boxColour[slot],      &s.infoColour[slot],   &s.dataColour[slot],   &s.titleColour[slot],
          &s.questionColour[slot], &s.shadowColour[slot], &s.warningColour[slot]};
}

// False once the file is past its end.
bool ReadInto(FieldReader& reader, std::int16_t& target) {
  double value = 0;
  FieldReader::Result result = reader.ReadNumber(value);
  if (result == FieldReader::Result::kPastEnd) return false;
  if (result == FieldReader::Result::kRead && FitsInt16(value)) target = ToInt16(value);
  return true;
}

}  // namespace

void ReadColourFile(System& sys, std::string_view name) {
  sys.state.lastError = 0;
  std::string bytes;
  int error = UnderErrorHandler(sys, [&] { return sys.files.ReadFileUpTo(name, kColourFileLimit, bytes); });
  if (error != 0) {
    sys.state.lastError = 0;
    return;
  }
  ApplyColourFileText(sys.colours, bytes);
}

void ApplyColourFileText(ColourScheme& scheme, std::string_view bytes) {
  FieldReader reader(bytes);
  for (std::int16_t* field :
       {&scheme.backgroundColour, &scheme.screenAttr, &scheme.menuItemColour, &scheme.menuSelectColour}) {
    if (!ReadInto(reader, *field)) return;
  }
  // Groups beyond the last slot are never written by the program; they are ignored.
  for (int slot = 0; slot < kWindowSlots && !reader.AtEnd(); ++slot) {
    for (ColourAttr* role : SlotRoles(scheme, slot)) {
      if (!ReadInto(reader, *role)) return;
    }
  }
}

std::string ColourFileText(const System& sys, int lastSlot) {
  ColourScheme scheme = sys.colours;
  auto join = [](std::initializer_list<int> values) {
    std::string line;
    for (int v : values) {
      if (!line.empty()) line += ',';
      line += std::to_string(v);
    }
    return line + "\r\n";
  };
  std::string text =
      join({scheme.backgroundColour, scheme.screenAttr, scheme.menuItemColour, scheme.menuSelectColour});
  for (int slot = 0; slot <= std::min(lastSlot, kWindowSlots - 1); ++slot) {
    auto roles = SlotRoles(scheme, slot);
    text += join({*roles[0], *roles[1], *roles[2], *roles[3], *roles[4], *roles[5], *roles[6]});
  }
  return text;
}

void WriteColourFile(System& sys, std::string_view name, int lastSlot) {
  std::string text = ColourFileText(sys, lastSlot);
  UnderErrorHandler(sys, [&] { return sys.files.ReplaceFile(name, text); });
}

}  // namespace travo
