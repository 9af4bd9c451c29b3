#include "platform/web/dom_key.h"

#include <array>
#include <string_view>

#include "platform/code_pages/cp437.h"
#include "platform/keys/pc_key_codes.h"

namespace travo {
namespace {

struct NamedNavigation {
  std::string_view code;
  NavigationKey key;
};

constexpr std::array<NamedNavigation, 10> kNavigation = {{
    {"Home", NavigationKey::kHome},
    {"ArrowUp", NavigationKey::kUp},
    {"PageUp", NavigationKey::kPageUp},
    {"ArrowLeft", NavigationKey::kLeft},
    {"ArrowRight", NavigationKey::kRight},
    {"End", NavigationKey::kEnd},
    {"ArrowDown", NavigationKey::kDown},
    {"PageDown", NavigationKey::kPageDown},
    {"Insert", NavigationKey::kInsert},
    {"Delete", NavigationKey::kDelete},
}};

// The keypad's keys that move when Num Lock is off.
constexpr std::array<NamedNavigation, 11> kKeypad = {{
    {"Numpad7", NavigationKey::kHome},
    {"Numpad8", NavigationKey::kUp},
    {"Numpad9", NavigationKey::kPageUp},
    {"Numpad4", NavigationKey::kLeft},
    {"Numpad5", NavigationKey::kCentre},
    {"Numpad6", NavigationKey::kRight},
    {"Numpad1", NavigationKey::kEnd},
    {"Numpad2", NavigationKey::kDown},
    {"Numpad3", NavigationKey::kPageDown},
    {"Numpad0", NavigationKey::kInsert},
    {"NumpadDecimal", NavigationKey::kDelete},
}};

struct CodeCharacter {
  std::string_view code;
  char32_t character;
};

// The character of a key on a US keyboard, by its place: Alt combinations are
// scan codes, which belong to the key, not to its label.
constexpr std::array<CodeCharacter, 24> kUsPunctuation = {{
    {"Minus", U'-'},        {"Equal", U'='},          {"BracketLeft", U'['},    {"BracketRight", U']'},
    {"Backslash", U'\\'},   {"Semicolon", U';'},      {"Quote", U'\''},         {"Backquote", U'`'},
    {"Comma", U','},        {"Period", U'.'},         {"Slash", U'/'},          {"Space", U' '},
    {"NumpadDivide", U'/'}, {"NumpadMultiply", U'*'}, {"NumpadSubtract", U'-'}, {"NumpadAdd", U'+'},
    {"NumpadEnter", U'\r'}, {"Enter", U'\r'},         {"Escape", 27},           {"Backspace", 8},
    {"Tab", U'\t'},         {"IntlBackslash", U'\\'}, {"NumpadEqual", U'='},    {"NumpadComma", U','},
}};

char32_t UsCharacterOf(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<char32_t>(U'a' + (code[3] - 'A'));
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return static_cast<char32_t>(code[5]);
  }
  for (const CodeCharacter& entry : kUsPunctuation) {
    if (entry.code == code) return entry.character;
  }
  return 0;
}

// The one character `key` holds, or 0 when it names a key ("Shift", "F1") or
// holds more than one character.
char32_t SingleCharacter(std::string_view key) {
  const Utf8Step step = DecodeUtf8(key);
  if (step.kind != Utf8Step::Kind::kCharacter || step.length != key.size()) return 0;
  return step.codePoint;
}

std::optional<int> FunctionNumber(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return std::nullopt;
  int number = 0;
  for (const char c : code.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > 12) return std::nullopt;
  return number;
}

}  // namespace

std::optional<PcKey> PcKeyFromDom(const DomKeyEvent& event, const CodePage& page) {
  const Modifiers held{event.shift, event.alt && !event.altGraph, event.ctrl && !event.altGraph};
  const std::string_view code = event.code;
  const char32_t typed = SingleCharacter(event.key);

  if (const auto number = FunctionNumber(code)) return FunctionPcKey(*number, held);
  for (const NamedNavigation& entry : kKeypad) {
    if (entry.code != code) continue;
    // The browser has applied Num Lock and Shift already: a digit typed is a digit.
    const bool digit = typed != 0 && typed != U' ' && typed < 0x80;
    if (digit && !held.alt && !held.ctrl) return CharacterKey(static_cast<std::uint8_t>(typed));
    return NavigationPcKey(entry.key, {false, held.alt, held.ctrl});
  }
  for (const NamedNavigation& entry : kNavigation) {
    if (entry.code == code) return NavigationPcKey(entry.key, held);
  }
  const char32_t usCharacter = UsCharacterOf(code);
  if (usCharacter == U'\t' && held.shift && !held.alt && !held.ctrl) return ExtendedKey(15);  // Shift-Tab
  if (usCharacter == U'\r' || usCharacter == 27 || usCharacter == 8 || usCharacter == U'\t') {
    return CharacterPcKey(usCharacter, held, page);
  }
  if (held.alt) {
    // Alt with a letter goes by the letter the layout puts on the key.
    const bool letter = (typed >= U'a' && typed <= U'z') || (typed >= U'A' && typed <= U'Z');
    const char32_t c = letter ? typed : usCharacter;
    if (c == 0) return std::nullopt;
    return CharacterPcKey(c, held, page);
  }
  if (held.ctrl) {
    // Letters as the layout has them; the other keys by their place, as a PC's Ctrl codes are.
    const char32_t c =
        (typed >= U'a' && typed <= U'z') || (typed >= U'A' && typed <= U'Z') ? typed : usCharacter;
    if (!PcControlCode(c)) return std::nullopt;
    return CharacterPcKey(c, held, page);
  }
  // Touch keyboards and some layouts name these by their key only.
  if (code.empty()) {
    if (event.key == "Enter") return CharacterKey(13);
    if (event.key == "Backspace") return CharacterKey(8);
    if (event.key == "Escape") return CharacterKey(27);
    if (event.key == "Tab") return CharacterKey(9);
  }
  if (typed == 0) return std::nullopt;
  return CharacterPcKey(typed, {}, page);
}

}  // namespace travo
