#pragma once

#include <cstdint>
#include <string>

#include "platform/keys/pc_key.h"

namespace travo {

// One key as the screens see it: a character key with its code, an extended
// key with its scan code, or no key. Its text has 0, 1 or 2 bytes: nothing,
// the character, or "\0" followed by the scan code.
class KeyPress {
 public:
  KeyPress() = default;
  // The key as the keyboard gave it; one of code 0 and scan code 0 is no key.
  static KeyPress Of(const PcKey& key);
  // Also of code 0, which an alternate key may stand for: a key that types nothing.
  static KeyPress Character(std::uint8_t code);
  static KeyPress Extended(std::uint8_t scan);

  bool Empty() const { return !character_ && scan == 0; }
  bool IsCharacter() const { return character_; }
  bool IsExtended() const { return scan != 0; }
  std::string Text() const;

  // Read them; a key is made by the builders above, which keep them and the kind together.
  std::int16_t ascii = 0;  // the code of a character key; 0 otherwise
  std::int16_t scan = 0;   // the scan code of an extended key; 0 otherwise

 private:
  bool character_ = false;
};

}  // namespace travo
