#include "support/screen_case_keys.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "platform/code_pages/cp437.h"
#include "platform/keys/pc_key_codes.h"
#include "platform/keys/scan_codes.h"

namespace travo::testing {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool TakePrefix(std::string_view& name, std::string_view prefix) {
  if (name.size() <= prefix.size() || !SameName(name.substr(0, prefix.size()), prefix)) return false;
  name.remove_prefix(prefix.size());
  return true;
}

struct NamedCharacter {
  std::string_view name;
  char32_t character;
};

// Keys that type a character but have no visible form in a keys file.
constexpr std::array<NamedCharacter, 8> kNamedCharacters = {{
    {"Enter", U'\r'},
    {"Esc", 27},
    {"Bksp", 8},
    {"Backspace", 8},
    {"Tab", U'\t'},
    {"Space", U' '},
    {"Lt", U'<'},
    {"Hash", U'#'},
}};

struct NamedNavigation {
  std::string_view name;
  NavigationKey key;
};

constexpr std::array<NamedNavigation, 11> kNavigation = {{
    {"Home", NavigationKey::kHome},
    {"Up", NavigationKey::kUp},
    {"PgUp", NavigationKey::kPageUp},
    {"Left", NavigationKey::kLeft},
    {"Centre", NavigationKey::kCentre},
    {"Right", NavigationKey::kRight},
    {"End", NavigationKey::kEnd},
    {"Down", NavigationKey::kDown},
    {"PgDn", NavigationKey::kPageDown},
    {"Ins", NavigationKey::kInsert},
    {"Del", NavigationKey::kDelete},
}};

// The one character of `text`, decoded from UTF-8.
std::optional<char32_t> SingleCharacter(std::string_view text) {
  const Utf8Step step = DecodeUtf8(text);
  if (step.kind != Utf8Step::Kind::kCharacter || step.length != text.size()) return std::nullopt;
  return step.codePoint;
}

std::optional<PcKey> NamedKey(std::string_view name, const CodePage& page) {
  Modifiers modifiers;
  for (bool more = true; more;) {
    more = false;
    if (TakePrefix(name, "Shift-")) more = modifiers.shift = true;
    if (TakePrefix(name, "Ctrl-")) more = modifiers.ctrl = true;
    if (TakePrefix(name, "Alt-")) more = modifiers.alt = true;
  }
  for (const auto& named : kNamedCharacters) {
    if (SameName(name, named.name)) return CharacterPcKey(named.character, modifiers, page);
  }
  for (const auto& named : kNavigation) {
    if (SameName(name, named.name)) return NavigationPcKey(named.key, modifiers);
  }
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    const std::string digits(name.substr(1));
    char* end = nullptr;
    const long number = std::strtol(digits.c_str(), &end, 10);
    if (*end == '\0' && number >= 1 && number <= 12)
      return FunctionPcKey(static_cast<int>(number), modifiers);
  }
  if (auto character = SingleCharacter(name)) return CharacterPcKey(*character, modifiers, page);
  return std::nullopt;
}

std::optional<double> WaitSeconds(std::string_view name) {
  if (!TakePrefix(name, "Wait ")) return std::nullopt;
  const std::string number(name);
  char* end = nullptr;
  const double seconds = std::strtod(number.c_str(), &end);
  if (end == number.c_str() || *end != '\0' || !(seconds >= 0)) return std::nullopt;
  return seconds;
}

}  // namespace

KeyScript ParseKeyScript(std::string_view text) {
  // The screen cases are typed on a machine of code page 437.
  const CodePage page = MakeDefaultCodePage();
  KeyScript script;
  script.batches.emplace_back();
  double pause = 0;
  int line = 1;
  auto fail = [&](const std::string& why) {
    script.error = "keys line " + std::to_string(line) + ": " + why;
    return script;
  };
  auto press = [&](PcKey key) {
    if (pause > 0) {
      script.batches.push_back(KeyBatch{pause, {}});
      pause = 0;
    }
    script.batches.back().keys.push_back(std::move(key));
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
    } else if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '<') {
      const std::size_t close = text.find_first_of(">\n", i + 1);
      if (close == std::string_view::npos || text[close] != '>')
        return fail("'<' without its '>' (type it as <Lt>)");
      const std::string_view name = text.substr(i + 1, close - i - 1);
      if (auto seconds = WaitSeconds(name)) {
        pause += *seconds;
      } else if (auto key = NamedKey(name, page)) {
        press(std::move(*key));
      } else {
        return fail("no key is called <" + std::string(name) + ">");
      }
      i = close + 1;
    } else {
      const Utf8Step step = DecodeUtf8(text.substr(i));
      if (step.kind != Utf8Step::Kind::kCharacter) return fail("not UTF-8");
      auto key = CharacterPcKey(step.codePoint, Modifiers{}, page);
      // A case types what its page holds: a lacking character is a slip in the case.
      if (!key || key->scan == key::kLackingCharacter)
        return fail("code page 437 has no key for '" + std::string(text.substr(i, step.length)) + "'");
      press(std::move(*key));
      i += step.length;
    }
  }
  script.finalPause = pause;
  return script;
}

}  // namespace travo::testing
