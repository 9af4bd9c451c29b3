#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "context/window_slot.h"

namespace travo {

using ColourAttr = std::int16_t;

// The attribute of a foreground 0 to 31 (16 and up blinking) on a background 0 to 7.
constexpr ColourAttr MakeAttr(int foreground, int background) {
  return static_cast<ColourAttr>((foreground & 15) + 16 * (background & 7) +
                                 ((foreground & 16) != 0 ? 128 : 0));
}

// One colour role of every window slot, looked up by slot only.
class SlotColours {
 public:
  ColourAttr& operator[](WindowSlot slot) { return values_[Index(slot)]; }
  ColourAttr operator[](WindowSlot slot) const { return values_[Index(slot)]; }
  bool operator==(const SlotColours&) const = default;

 private:
  static std::size_t Index(WindowSlot slot) {
    return static_cast<std::size_t>(ToWindowSlot(SlotNumber(slot)));
  }
  std::array<ColourAttr, kWindowSlots> values_{};
};

// Seven colour roles for each window slot 0 to 20 and four screen-wide colours.
struct ColourScheme {
  SlotColours boxColour;
  SlotColours dataColour;
  SlotColours infoColour;
  SlotColours titleColour;
  SlotColours shadowColour;
  SlotColours questionColour;
  SlotColours warningColour;
  std::int16_t backgroundColour = 0;
  ColourAttr screenAttr = 0;
  ColourAttr menuItemColour = 0;
  ColourAttr menuSelectColour = 0;
};

}  // namespace travo
