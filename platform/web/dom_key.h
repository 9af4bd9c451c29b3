#pragma once

#include <optional>
#include <string>

#include "platform/code_pages/code_page.h"
#include "platform/keyboard.h"

namespace travo {

// A key as a browser reports it: KeyboardEvent.key (the character typed, or
// the key's name such as "ArrowUp") and KeyboardEvent.code (the key's place
// on a US keyboard, such as "KeyA" or "Numpad7"), with the modifiers held.
// Text typed through a touch keyboard comes with an empty code.
struct DomKeyEvent {
  std::string key;
  std::string code;
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  bool altGraph = false;  // the layout's AltGr: it types characters and is no Alt
};

// The key in its PC form, as a PC keyboard would send it: text keys by the
// character typed (into `page`), the others and every key held with Alt or
// Ctrl by the key's place; a character `page` lacks as the key that says so.
// Nothing for keys a PC program never sees (Shift alone, the lock keys, dead keys).
std::optional<PcKey> PcKeyFromDom(const DomKeyEvent& event, const CodePage& page);

}  // namespace travo
