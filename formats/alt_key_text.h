#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace travo {

// The scan code of a key pressed with Alt and the code of the character it types.
struct AltKeyEntry {
  std::int16_t scan = 0;
  std::int16_t code = 0;
};

inline constexpr int kMostAltKeyPairs = 20;

// The pairs of an alternate-key file.
struct AltKeyTable {
  std::array<AltKeyEntry, kMostAltKeyPairs + 1> entries{};  // indices 1 to count
  int count = 0;
};

// Reads the first 20 pairs of numbers of an alternate-key file's text into
// `table` (emptied first). A pair that is not two numbers is skipped, and one
// cut short by the end of the text is no pair. False, with `table` empty, when
// a code lies outside 0 to 255: the file is then no table.
bool ReadAltKeyText(std::string_view bytes, AltKeyTable& table);

}  // namespace travo
