#include "exchange/html_text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/ascii_case.h"
#include "platform/cp437.h"

namespace travo {

namespace {

constexpr std::size_t kLongestEntity = 12;  // "&#x10FFFF;" and a little room
constexpr char32_t kNoBreakSpace = 0xA0;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsLineBreakTag(std::string_view tag) {
  if (tag.size() < 2 || LowerAscii(tag[0]) != 'b' || LowerAscii(tag[1]) != 'r') return false;
  const std::string_view rest = tag.substr(2);
  return rest.empty() || rest.front() == ' ' || rest.front() == '/';
}

int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The character of "#123" or "#x7B", nothing when it names none.
std::optional<char32_t> NumericEntity(std::string_view body) {
  body.remove_prefix(1);
  int base = 10;
  if (!body.empty() && (body.front() == 'x' || body.front() == 'X')) {
    base = 16;
    body.remove_prefix(1);
  }
  if (body.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : body) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    if (value > 0x10FFFF) return std::nullopt;
  }
  if (value >= 0xD800 && value <= 0xDFFF) return std::nullopt;
  return static_cast<char32_t>(value);
}

std::optional<char32_t> Entity(std::string_view body) {
  constexpr std::array<std::pair<std::string_view, char32_t>, 6> kNamed = {{
      {"amp", U'&'},
      {"lt", U'<'},
      {"gt", U'>'},
      {"quot", U'"'},
      {"apos", U'\''},
      {"nbsp", kNoBreakSpace},
  }};
  if (!body.empty() && body.front() == '#') return NumericEntity(body);
  for (const auto& [name, character] : kNamed) {
    if (body == name) return character;
  }
  return std::nullopt;
}

}  // namespace

std::string PlainTextFromHtml(std::string_view html) {
  std::string text;
  text.reserve(html.size());
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<' && i + 1 < html.size() &&
        (IsAsciiLetter(html[i + 1]) || html[i + 1] == '/' || html[i + 1] == '!')) {
      const std::size_t close = html.find('>', i + 1);
      if (close != std::string_view::npos) {
        if (IsLineBreakTag(html.substr(i + 1, close - i - 1))) text.push_back(' ');
        i = close + 1;
        continue;
      }
    } else if (c == '&') {
      const std::size_t semicolon = html.find(';', i + 1);
      if (semicolon != std::string_view::npos && semicolon - i <= kLongestEntity) {
        if (const auto character = Entity(html.substr(i + 1, semicolon - i - 1))) {
          if (*character == kNoBreakSpace) {
            text.push_back(' ');
          } else {
            AppendUtf8(text, *character);
          }
          i = semicolon + 1;
          continue;
        }
      }
    } else if (c == '\xC2' && i + 1 < html.size() && html[i + 1] == '\xA0') {
      text.push_back(' ');
      i += 2;
      continue;
    }
    text.push_back(c);
    ++i;
  }
  return text;
}

}  // namespace travo
