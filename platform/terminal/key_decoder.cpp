#include "platform/terminal/key_decoder.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/code_pages/cp437.h"
#include "platform/code_pages/unicode_nfc.h"
#include "platform/keys/pc_key_codes.h"
#include "platform/keys/scan_codes.h"

namespace travo {
namespace {

constexpr char kEsc = '\x1b';
// Longer control sequences are noise; dropping them keeps the buffer small.
constexpr std::size_t kLongestSequence = 40;

struct Parsed {
  // kOverlong: a control sequence too long to be a key; the rest of it is skipped.
  // kCharacter: a character typed, a key if the code page has it.
  enum class Kind { kKey, kCharacter, kNothing, kIncomplete, kOverlong } kind = Kind::kNothing;
  std::size_t length = 0;
  PcKey key;
  char32_t character = 0;
  Modifiers modifiers;
};

Parsed Key(PcKey key, std::size_t length) { return {Parsed::Kind::kKey, length, std::move(key), 0, {}}; }
Parsed Nothing(std::size_t length) { return {Parsed::Kind::kNothing, length, {}, 0, {}}; }
Parsed Incomplete() { return {Parsed::Kind::kIncomplete, 0, {}, 0, {}}; }
Parsed Overlong(std::size_t length) { return {Parsed::Kind::kOverlong, length, {}, 0, {}}; }
Parsed FromCharacter(char32_t c, Modifiers modifiers, std::size_t length) {
  return {Parsed::Kind::kCharacter, length, {}, c, modifiers};
}

std::optional<NavigationKey> NavigationOfFinal(char final) {
  switch (final) {
    case 'A': return NavigationKey::kUp;
    case 'B': return NavigationKey::kDown;
    case 'C': return NavigationKey::kRight;
    case 'D': return NavigationKey::kLeft;
    case 'H': return NavigationKey::kHome;
    case 'F': return NavigationKey::kEnd;
    case 'E':
    case 'G': return NavigationKey::kCentre;
    default: return std::nullopt;
  }
}

std::optional<NavigationKey> NavigationOfTilde(int code) {
  switch (code) {
    case 1:
    case 7: return NavigationKey::kHome;
    case 2: return NavigationKey::kInsert;
    case 3: return NavigationKey::kDelete;
    case 4:
    case 8: return NavigationKey::kEnd;
    case 5: return NavigationKey::kPageUp;
    case 6: return NavigationKey::kPageDown;
    default: return std::nullopt;
  }
}

struct FunctionCode {
  int code;
  int number;
  bool shifted;  // rxvt and the Linux console send Shift-F3 to Shift-F10 as F13 to F20
};

constexpr std::array<FunctionCode, 20> kFunctionTildeCodes = {{
    {11, 1, false},  {12, 2, false},  {13, 3, false}, {14, 4, false}, {15, 5, false},
    {17, 6, false},  {18, 7, false},  {19, 8, false}, {20, 9, false}, {21, 10, false},
    {23, 11, false}, {24, 12, false}, {25, 3, true},  {26, 4, true},  {28, 5, true},
    {29, 6, true},   {31, 7, true},   {32, 8, true},  {33, 9, true},  {34, 10, true},
}};

int Parameter(const std::vector<int>& parameters, std::size_t index, int fallback) {
  return index < parameters.size() && parameters[index] > 0 ? parameters[index] : fallback;
}

Modifiers ModifiersWith(int parameter, bool altPrefix) {
  Modifiers modifiers = ModifiersFromParameter(parameter);
  modifiers.alt = modifiers.alt || altPrefix;
  return modifiers;
}

Parsed DispatchCsi(char final, const std::vector<int>& parameters, bool privateMarker, bool altPrefix,
                   std::size_t length) {
  if (privateMarker) return Nothing(length);  // mouse reports and the like
  Modifiers modifiers = ModifiersWith(Parameter(parameters, 1, 1), altPrefix);
  if (const auto navigation = NavigationOfFinal(final)) {
    return Key(NavigationPcKey(*navigation, modifiers), length);
  }
  // A cursor position report looks like F3 but has a row other than 1.
  if (final == 'R' && parameters.size() >= 2 && Parameter(parameters, 0, 1) != 1) {
    return Nothing(length);
  }
  if (final >= 'P' && final <= 'S') return Key(FunctionPcKey(final - 'P' + 1, modifiers), length);
  if (final >= 'a' && final <= 'd') {  // rxvt Shift+arrow
    return Key(NavigationPcKey(*NavigationOfFinal(final - 'a' + 'A'), {false, altPrefix, false}), length);
  }
  if (final == 'Z') return Key(ExtendedKey(15, modifiers.alt), length);
  if (final == 'u') {
    return FromCharacter(static_cast<char32_t>(Parameter(parameters, 0, 0)), modifiers, length);
  }
  if (final != '~' && final != '^' && final != '$' && final != '@') return Nothing(length);

  const int code = Parameter(parameters, 0, 0);
  if (final == '^' || final == '@') modifiers.ctrl = true;
  if (final == '$') modifiers.shift = true;
  if (code == 27) {  // xterm modifyOtherKeys: 27;modifier;character
    modifiers = ModifiersWith(Parameter(parameters, 1, 1), altPrefix);
    return FromCharacter(static_cast<char32_t>(Parameter(parameters, 2, 0)), modifiers, length);
  }
  if (const auto navigation = NavigationOfTilde(code)) {
    return Key(NavigationPcKey(*navigation, modifiers), length);
  }
  for (const FunctionCode& entry : kFunctionTildeCodes) {
    if (entry.code == code) {
      if (entry.shifted) modifiers.shift = true;
      return Key(FunctionPcKey(entry.number, modifiers), length);
    }
  }
  return Nothing(length);
}

// `bytes` starts with ESC [.
Parsed ParseCsi(std::string_view bytes, bool altPrefix) {
  if (bytes.size() < 3) return Incomplete();
  if (bytes[2] == '[') {  // Linux console F1 to F5: ESC [ [ A
    if (bytes.size() < 4) return Incomplete();
    if (bytes[3] >= 'A' && bytes[3] <= 'E') {
      return Key(FunctionPcKey(bytes[3] - 'A' + 1, {false, altPrefix, false}), 4);
    }
    return Nothing(4);
  }
  std::vector<int> parameters;
  bool privateMarker = false;
  bool inNumber = false;
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    if (i >= kLongestSequence) return Overlong(i);
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= '0' && c <= '9') {
      if (!inNumber) parameters.push_back(0);
      inNumber = true;
      if (parameters.back() < 100000) parameters.back() = parameters.back() * 10 + (c - '0');
    } else if (c == ';') {
      if (!inNumber) parameters.push_back(0);
      inNumber = false;
    } else if (c == ':') {
      // Sub-parameters (kitty's alternate keys): skip up to the next ';' or final byte.
      while (i + 1 < bytes.size() && ((bytes[i + 1] >= '0' && bytes[i + 1] <= '9') || bytes[i + 1] == ':')) {
        ++i;
      }
    } else if (c >= '<' && c <= '?') {
      privateMarker = true;
    } else if (c == '$' || (c >= 0x40 && c <= 0x7E)) {
      return DispatchCsi(static_cast<char>(c), parameters, privateMarker, altPrefix, i + 1);
    } else if (c >= 0x20 && c <= 0x2F) {
      // Intermediate bytes: no key uses them, but they belong to the sequence.
    } else {
      return Nothing(i);  // broken off: the stray byte starts over
    }
  }
  return Incomplete();
}

char32_t KeypadCharacter(char final) {
  if (final >= 'p' && final <= 'y') return static_cast<char32_t>(U'0' + (final - 'p'));
  switch (final) {
    case 'j': return U'*';
    case 'k': return U'+';
    case 'l': return U',';
    case 'm': return U'-';
    case 'n': return U'.';
    case 'o': return U'/';
    case 'X': return U'=';
    case 'M': return U'\r';
    default: return 0;
  }
}

// `bytes` starts with ESC O.
Parsed ParseSs3(std::string_view bytes, bool altPrefix) {
  std::size_t i = 2;
  int modifier = 1;
  while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
    if (bytes[i] >= '0' && bytes[i] <= '9') modifier = bytes[i] - '0';
    if (++i >= kLongestSequence) return Overlong(i);
  }
  if (i >= bytes.size()) return Incomplete();
  const char final = bytes[i];
  const Modifiers modifiers = ModifiersWith(modifier, altPrefix);
  if (const auto navigation = NavigationOfFinal(final)) {
    return Key(NavigationPcKey(*navigation, modifiers), i + 1);
  }
  if (final >= 'P' && final <= 'S') return Key(FunctionPcKey(final - 'P' + 1, modifiers), i + 1);
  if (final >= 'a' && final <= 'd') {  // rxvt Ctrl+arrow
    return Key(NavigationPcKey(*NavigationOfFinal(final - 'a' + 'A'), {false, altPrefix, true}), i + 1);
  }
  if (const char32_t c = KeypadCharacter(final); c != 0) return FromCharacter(c, modifiers, i + 1);
  if (i == 2) return FromCharacter(U'O', {false, true, false}, 2);  // Alt-O, then the byte
  return Nothing(i + 1);
}

Parsed ParseEscape(std::string_view bytes) {
  if (bytes.size() < 2) return Incomplete();
  const auto next = static_cast<unsigned char>(bytes[1]);
  if (next == '[') return ParseCsi(bytes, false);
  if (next == 'O') return ParseSs3(bytes, false);
  if (next == kEsc) {
    // ESC before a whole sequence: that key with Alt.
    if (bytes.size() < 3) return Incomplete();
    if (bytes[2] != '[' && bytes[2] != 'O') return Key(CharacterKey(27), 1);
    const std::string_view sequence = bytes.substr(1);
    Parsed inner = bytes[2] == '[' ? ParseCsi(sequence, true) : ParseSs3(sequence, true);
    if (inner.kind != Parsed::Kind::kIncomplete) inner.length += 1;
    return inner;
  }
  if ((next >= 0x20 && next < 0x7F) || next == '\r' || next == '\n' || next == '\t' || next == 8 ||
      next == 0x7F) {
    return FromCharacter(next, {false, true, false}, 2);
  }
  if (next < 0x80) return Key(CharacterKey(27), 1);
  const Utf8Step step = DecodeUtf8(bytes.substr(1));
  if (step.kind == Utf8Step::Kind::kIncomplete) return Incomplete();
  if (step.kind == Utf8Step::Kind::kInvalid) return Key(CharacterKey(27), 1);
  return FromCharacter(step.codePoint, {false, true, false}, 1 + step.length);
}

Parsed ParseOne(std::string_view bytes) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first == kEsc) return ParseEscape(bytes);
  if (first < 0x80) {
    // A pasted CR LF is one line end.
    const std::size_t length = first == '\r' && bytes.size() > 1 && bytes[1] == '\n' ? 2 : 1;
    return FromCharacter(first, {}, length);
  }
  const Utf8Step step = DecodeUtf8(bytes);
  if (step.kind == Utf8Step::Kind::kIncomplete) return Incomplete();
  // A byte that is no UTF-8 is a character too, typed on a terminal in another encoding.
  if (step.kind == Utf8Step::Kind::kInvalid) return Key(ExtendedKey(key::kLackingCharacter), step.length);
  return FromCharacter(step.codePoint, {}, step.length);
}

// What held-back bytes mean once nothing more has come.
Parsed ResolveTimedOut(std::string_view bytes) {
  if (bytes[0] != kEsc) return Key(ExtendedKey(key::kLackingCharacter), 1);
  if (bytes.size() == 1) return Key(CharacterKey(27), 1);
  if (bytes.size() == 2 && (bytes[1] == '[' || bytes[1] == 'O')) {
    return FromCharacter(static_cast<unsigned char>(bytes[1]), {false, true, false}, 2);
  }
  const auto next = static_cast<unsigned char>(bytes[1]);
  if (next == kEsc || next >= 0x80) return Key(CharacterKey(27), 1);
  return Nothing(bytes.size());
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, double now) {
  if (bytes.empty()) return;
  // A byte that comes after the delay cannot continue what was held back.
  HasKey(now);
  pending_.append(bytes);
  lastByteTime_ = now;
  Decode(false);
}

bool KeyDecoder::HasKey(double now) {
  if (!pending_.empty() && now - lastByteTime_ >= kEscapeDelay) Decode(true);
  return !keys_.empty();
}

std::optional<PcKey> KeyDecoder::Next(double now) {
  if (!HasKey(now)) return std::nullopt;
  PcKey key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::optional<double> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return lastByteTime_ + kEscapeDelay;
}

void KeyDecoder::DropKeysAfter(std::size_t count) {
  if (keys_.size() > count) keys_.resize(count);
  pending_.clear();
  lastCharacter_ = 0;
  skippingSequence_ = false;
}

void KeyDecoder::Decode(bool timedOut) {
  std::size_t start = 0;
  while (start < pending_.size()) {
    if (skippingSequence_) {
      const auto c = static_cast<unsigned char>(pending_[start]);
      if (c >= 0x20 && c <= 0x7E) {
        ++start;
        skippingSequence_ = c < 0x40;
        continue;
      }
      skippingSequence_ = false;
    }
    const std::string_view rest = std::string_view(pending_).substr(start);
    Parsed parsed = ParseOne(rest);
    if (parsed.kind == Parsed::Kind::kIncomplete) {
      if (!timedOut) break;
      parsed = ResolveTimedOut(rest);
    }
    char32_t typed = 0;
    if (parsed.kind == Parsed::Kind::kCharacter) {
      typed = parsed.character;
      if (IsCombiningMark(typed) && lastCharacter_ != 0 && !keys_.empty()) {
        // An input method's mark after its letter: the two as the one letter, where the page has it.
        if (const auto composed = ComposedKey(lastCharacter_, typed, page_)) {
          keys_.back() = *composed;
          lastCharacter_ = ComposePair(lastCharacter_, typed);
          start += parsed.length;
          continue;
        }
      }
      auto key = CharacterPcKey(typed, parsed.modifiers, page_);
      parsed.kind = key ? Parsed::Kind::kKey : Parsed::Kind::kNothing;
      if (key) parsed.key = std::move(*key);
    }
    // Past a full buffer the bytes are still decoded, so that the next key
    // kept starts where a key starts.
    if (parsed.kind == Parsed::Kind::kKey && keys_.size() < kTypeAhead) {
      keys_.push_back(std::move(parsed.key));
      lastCharacter_ = parsed.modifiers.alt || parsed.modifiers.ctrl ? 0 : typed;
    }
    if (parsed.kind == Parsed::Kind::kOverlong) skippingSequence_ = true;
    start += parsed.length;
  }
  pending_.erase(0, start);
}

}  // namespace travo
