#pragma once

#include <array>
#include <cstdint>

namespace travo {

using ColourAttr = std::int16_t;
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
