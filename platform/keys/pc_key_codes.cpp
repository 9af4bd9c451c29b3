#include "platform/keys/pc_key_codes.h"

#include <array>
#include <string_view>

#include "platform/ascii_case.h"
#include "platform/code_pages/cp437.h"
#include "platform/code_pages/unicode_nfc.h"
#include "platform/keys/scan_codes.h"

namespace travo {
namespace {

struct ScanSet {
  std::uint8_t normal;
  std::uint8_t shift;
  std::uint8_t ctrl;
  std::uint8_t alt;
};

// Shifted grey keys give the plain scan code on a PC; keypad 5 has no Alt form.
constexpr std::array<ScanSet, 11> kNavigationScans = {{
    {key::kHome, key::kHome, 119, 151},
    {key::kUp, key::kUp, 141, 152},
    {key::kPgUp, key::kPgUp, 132, 153},
    {key::kLeft, key::kLeft, 115, 155},
    {76, 76, 143, 76},  // keypad 5
    {key::kRight, key::kRight, 116, 157},
    {key::kEnd, key::kEnd, 117, 159},
    {key::kDown, key::kDown, 145, 160},
    {key::kPgDn, key::kPgDn, 118, 161},
    {key::kIns, key::kIns, 146, 162},
    {key::kDel, key::kDel, 147, 163},
}};

constexpr std::array<ScanSet, 12> kFunctionScans = {{
    {key::kF1, 84, 94, 104},
    {key::kF2, 85, 95, 105},
    {61, 86, 96, 106},
    {62, 87, 97, 107},
    {key::kF5, 88, 98, 108},
    {64, 89, 99, 109},
    {65, 90, 100, 110},
    {66, 91, 101, 111},
    {67, 92, 102, 112},
    {key::kF10, 93, 103, 113},
    {133, 135, 137, 139},
    {134, 136, 138, 140},
}};

// Alt+A to Alt+Z.
constexpr std::array<std::uint8_t, 26> kAltLetterScans = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct AltScan {
  char32_t character;
  std::uint8_t scan;
};

constexpr std::array<AltScan, 24> kAltOtherScans = {{
    {U'1', 120}, {U'2', 121}, {U'3', 122}, {U'4', 123}, {U'5', 124}, {U'6', 125}, {U'7', 126}, {U'8', 127},
    {U'9', 128}, {U'0', 129}, {U'-', 130}, {U'=', 131}, {U'[', 26},  {U']', 27},  {U';', 39},  {U'\'', 40},
    {U'`', 41},  {U'\\', 43}, {U',', 51},  {U'.', 52},  {U'/', 53},  {U'\r', 28}, {U'\n', 28}, {U'\t', 165},
}};

struct ControlCode {
  char32_t character;
  std::uint8_t code;
};

// The keys besides the letters that make a code with Ctrl, as the PC's BIOS
// gave them: by the key, whatever Shift does.
constexpr std::array<ControlCode, 13> kOtherControlCodes = {{
    {U'2', 0},
    {U'@', 0},
    {U'[', 27},
    {U'{', 27},
    {U'\\', 28},
    {U'|', 28},
    {U']', 29},
    {U'}', 29},
    {U'6', 30},
    {U'^', 30},
    {U'-', 31},
    {U'_', 31},
    {U'\r', 10},
}};

std::uint8_t Pick(const ScanSet& set, Modifiers modifiers) {
  if (modifiers.alt) return set.alt;
  if (modifiers.ctrl) return set.ctrl;
  if (modifiers.shift) return set.shift;
  return set.normal;
}

}  // namespace

PcKey CharacterKey(std::uint8_t code, bool alt) { return PcKey{code, 0, alt}; }

PcKey ExtendedKey(std::uint8_t scan, bool alt) { return PcKey{0, scan, alt}; }

Modifiers ModifiersFromParameter(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0};
}

PcKey NavigationPcKey(NavigationKey key, Modifiers modifiers) {
  return ExtendedKey(Pick(kNavigationScans[static_cast<int>(key)], modifiers), modifiers.alt);
}

PcKey FunctionPcKey(int number, Modifiers modifiers) {
  return ExtendedKey(Pick(kFunctionScans[number - 1], modifiers), modifiers.alt);
}

std::optional<std::uint8_t> PcControlCode(char32_t character) {
  if (IsAsciiLetter(character)) return static_cast<std::uint8_t>(character & 0x1F);
  for (const ControlCode& entry : kOtherControlCodes) {
    if (entry.character == character) return entry.code;
  }
  return std::nullopt;
}

std::optional<PcKey> CharacterPcKey(char32_t c, Modifiers modifiers, const CodePage& page) {
  if (modifiers.alt) {
    if (IsAsciiLetter(c)) return ExtendedKey(kAltLetterScans[(c | 0x20) - U'a'], true);
    for (const AltScan& entry : kAltOtherScans) {
      if (entry.character == c) return ExtendedKey(entry.scan, true);
    }
    if (c == 8 || c == 127) return ExtendedKey(14, true);
    if (c == 27) return ExtendedKey(key::kAltEsc, true);
  }
  if (modifiers.ctrl) {
    if (const auto control = PcControlCode(c)) {
      if (*control == 0) return ExtendedKey(3, modifiers.alt);  // NUL comes as a scan code
      return CharacterKey(*control, modifiers.alt);
    }
  }
  if (c < 0x80) {
    if (c == 0) return ExtendedKey(3, modifiers.alt);  // Ctrl-2 on a PC
    if (c == 127) return CharacterKey(8, modifiers.alt);
    return CharacterKey(static_cast<std::uint8_t>(c), modifiers.alt);
  }
  // Glyphs of the control codes would arrive as Ctrl keys; they are not typed.
  const auto code = page.FromUnicode(c);
  if (!code || *code < 128) {
    if (modifiers.alt) return std::nullopt;
    return ExtendedKey(key::kLackingCharacter);
  }
  return CharacterKey(*code, modifiers.alt);
}

std::optional<PcKey> ComposedKey(char32_t base, char32_t mark, const CodePage& page) {
  const char32_t composed = ComposePair(base, mark);
  if (composed == 0) return std::nullopt;
  auto key = CharacterPcKey(composed, {}, page);
  if (!key || key->IsExtended()) return std::nullopt;
  return key;
}

}  // namespace travo
