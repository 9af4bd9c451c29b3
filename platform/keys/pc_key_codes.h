#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace travo {

PcKey CharacterKey(std::uint8_t code, bool alt = false);
PcKey ExtendedKey(std::uint8_t scan, bool alt = false);

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// The xterm modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
Modifiers ModifiersFromParameter(int parameter);

enum class NavigationKey {
  kHome,
  kUp,
  kPageUp,
  kLeft,
  kCentre,
  kRight,
  kEnd,
  kDown,
  kPageDown,
  kInsert,
  kDelete
};

PcKey NavigationPcKey(NavigationKey key, Modifiers modifiers);
// `number` 1 to 12.
PcKey FunctionPcKey(int number, Modifiers modifiers);
// The control code a PC keyboard makes for Ctrl and the key of `character` on
// a US keyboard, shifted or not: Ctrl-A to Ctrl-Z 1 to 26, Ctrl-2 0, Ctrl-[ 27,
// Ctrl-\ 28, Ctrl-] 29, Ctrl-6 30, Ctrl-- 31, Ctrl-Enter 10. Nothing for a
// key Ctrl gives no code (Ctrl-5).
std::optional<std::uint8_t> PcControlCode(char32_t character);

// A character typed with modifiers; the key of a lacking character when
// `page` lacks it (nothing with Alt).
std::optional<PcKey> CharacterPcKey(char32_t character, Modifiers modifiers, const CodePage& page);
// The key of `base` and the combining `mark` typed after it composed to one
// character; nothing where Unicode or `page` has no such letter.
std::optional<PcKey> ComposedKey(char32_t base, char32_t mark, const CodePage& page);

}  // namespace travo
