#pragma once

#include <cstdint>

namespace travo {

// One key in the form a PC's keyboard gives it: a character with its code, or
// an extended key (code 0) with its scan code; and whether Alt was held. A key
// of code 0 and scan code 0 is no key.
struct PcKey {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  bool alt = false;

  constexpr bool IsExtended() const { return scan != 0; }
  friend constexpr bool operator==(const PcKey&, const PcKey&) = default;
};

}  // namespace travo
