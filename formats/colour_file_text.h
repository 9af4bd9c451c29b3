#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace travo {

inline constexpr int kColourFileSlots = 21;
inline constexpr int kColourFileRoles = 7;

// The numbers of a colour file in the order the file holds them.
struct ColourFileValues {
  // Background colour, screen attribute, menu item and menu selection colours.
  std::array<std::int16_t, 4> screen{};
  // For each window slot 0 to 20: box, info, data, title, question, shadow and
  // warning colours.
  std::array<std::array<std::int16_t, kColourFileRoles>, kColourFileSlots> slots{};
};

// Reads the numbers of a colour file's text over `values`: a number that is
// missing, not a number or no 16-bit integer keeps the value it had; numbers
// after the last slot are ignored.
void ApplyColourFileText(ColourFileValues& values, std::string_view bytes);

// The file's text: the screen-wide line, then one line for each slot 0 to
// `lastSlot`, comma-separated, each line ended by CR LF.
std::string ColourFileText(const ColourFileValues& values, int lastSlot);

}  // namespace travo
