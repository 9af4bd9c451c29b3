#include "key/key_press.h"

namespace travo {

KeyPress KeyPress::Of(const PcKey& key) {
  if (key.IsExtended()) return Extended(key.scan);
  if (key.code != 0) return Character(key.code);
  return KeyPress{};
}

KeyPress KeyPress::Character(std::uint8_t code) {
  KeyPress press;
  press.ascii = code;
  press.character_ = true;
  return press;
}

KeyPress KeyPress::Extended(std::uint8_t scan) {
  KeyPress press;
  press.scan = scan;
  return press;
}

std::string KeyPress::Text() const {
  if (character_) return std::string(1, static_cast<char>(ascii));
  if (scan != 0) return std::string{'\0', static_cast<char>(scan)};
  return "";
}

}  // namespace travo
