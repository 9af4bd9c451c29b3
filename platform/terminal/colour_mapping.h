#pragma once

#include <cstdint>

namespace travo {

enum class ColourDepth { kMonochrome, kEightColours, kSixteenColours };

// How one PC text attribute looks on the terminal. Colours are ANSI numbers.
struct TerminalLook {
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool invisible = false;

  bool operator==(const TerminalLook&) const = default;
};

// The PC orders its colours black, blue, green, cyan, red, magenta, brown,
// grey; ANSI has blue and red, cyan and brown swapped.
constexpr int AnsiColourOf(int pcColour) {
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pcColour & 7] + (pcColour & 8);
}

TerminalLook LookOf(std::uint8_t attribute, ColourDepth depth);

}  // namespace travo
