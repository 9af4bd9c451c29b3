#pragma once

#include <array>
#include <cstdint>

namespace travo {

using ColourAttr = std::int16_t;

// The attribute of a foreground 0 to 31 (16 and up blinking) on a background 0 to 7.
constexpr ColourAttr MakeAttr(int foreground, int background) {
  return static_cast<ColourAttr>((foreground & 15) + 16 * (background & 7) +
                                 ((foreground & 16) != 0 ? 128 : 0));
}
inline constexpr int kWindowSlots = 21;

// Seven colour roles for each window slot 0 to 20 and four screen-wide colours.
struct ColourScheme {
  std::array<ColourAttr, kWindowSlots> boxColour{};
  std::array<ColourAttr, kWindowSlots> dataColour{};
  std::array<ColourAttr, kWindowSlots> infoColour{};
  std::array<ColourAttr, kWindowSlots> titleColour{};
  std::array<ColourAttr, kWindowSlots> shadowColour{};
  std::array<ColourAttr, kWindowSlots> questionColour{};
  std::array<ColourAttr, kWindowSlots> warningColour{};
  std::int16_t backgroundColour = 0;
  ColourAttr screenAttr = 0;
  ColourAttr menuItemColour = 0;
  ColourAttr menuSelectColour = 0;
};

// A slot number from outside (a typed window number) used as an index.
inline int SlotIndex(int slot) { return slot >= 0 && slot < kWindowSlots ? slot : 0; }

}  // namespace travo
