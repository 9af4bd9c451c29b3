#include "travo/options/colour_file.h"

#include <array>

#include "context/system.h"
#include "formats/file_names.h"
#include "travo/errors/error_handler.h"

namespace travo {

namespace {

static_assert(kColourFileSlots == kWindowSlots);

// The order of the roles on each slot line of the file.
std::array<ColourAttr*, kColourFileRoles> SlotRoles(ColourScheme& s, int number) {
  const WindowSlot slot = ToWindowSlot(number);
  return {&s.boxColour[slot],      &s.infoColour[slot],   &s.dataColour[slot],   &s.titleColour[slot],
          &s.questionColour[slot], &s.shadowColour[slot], &s.warningColour[slot]};
}

std::array<std::int16_t*, 4> ScreenColours(ColourScheme& s) {
  return {&s.backgroundColour, &s.screenAttr, &s.menuItemColour, &s.menuSelectColour};
}

ColourFileValues ValuesOf(ColourScheme scheme) {
  ColourFileValues values;
  auto screen = ScreenColours(scheme);
  for (std::size_t i = 0; i < screen.size(); ++i) values.screen[i] = *screen[i];
  for (int slot = 0; slot < kColourFileSlots; ++slot) {
    auto roles = SlotRoles(scheme, slot);
    for (std::size_t role = 0; role < roles.size(); ++role) {
      values.slots[static_cast<std::size_t>(slot)][role] = *roles[role];
    }
  }
  return values;
}

}  // namespace

void ReadColourFile(System& sys, std::string_view name) {
  std::string bytes;
  int error =
      UnderErrorHandler(sys, [&] { return sys.files.ReadFileUpTo(name, kSmallFileReadLimit, bytes); });
  if (error != 0) return;
  ApplyColourFileText(sys.colours, bytes);
}

void ApplyColourFileText(ColourScheme& scheme, std::string_view bytes) {
  ColourFileValues values = ValuesOf(scheme);
  ApplyColourFileText(values, bytes);
  auto screen = ScreenColours(scheme);
  for (std::size_t i = 0; i < screen.size(); ++i) *screen[i] = values.screen[i];
  for (int slot = 0; slot < kColourFileSlots; ++slot) {
    auto roles = SlotRoles(scheme, slot);
    for (std::size_t role = 0; role < roles.size(); ++role) {
      *roles[role] = values.slots[static_cast<std::size_t>(slot)][role];
    }
  }
}

std::string ColourFileText(const System& sys, int lastSlot) {
  return ColourFileText(ValuesOf(sys.colours), lastSlot);
}

void WriteColourFile(System& sys, std::string_view name, int lastSlot) {
  std::string text = ColourFileText(sys, lastSlot);
  UnderErrorHandler(sys, [&] { return sys.files.ReplaceFile(name, text); });
}

}  // namespace travo
