#include "platform/cp437.h"

#include <algorithm>
#include <utility>

namespace travo {
namespace {

struct Reverse {
  char32_t codePoint;
  std::uint8_t code;
};

// Characters people type for the Greek-looking glyphs of the code page.
constexpr std::array<Reverse, 3> kAliases = {{
    {U'\x03B2', 225},  // beta for sharp s
    {U'\x03BC', 230},  // mu for micro sign
    {U'\x2126', 234},  // ohm sign for omega
}};

constexpr auto kReverseTable = [] {
  std::array<Reverse, 256 + kAliases.size()> table{};
  for (int code = 0; code < 256; ++code) {
    table[code] = {kCp437ToUnicode[code], static_cast<std::uint8_t>(code)};
  }
  std::copy(kAliases.begin(), kAliases.end(), table.begin() + 256);
  std::sort(table.begin(), table.end(),
            [](const Reverse& a, const Reverse& b) { return a.codePoint < b.codePoint; });
  return table;
}();

}  // namespace

char32_t GlyphOf(std::uint8_t code) { return code == 0 ? U' ' : kCp437ToUnicode[code]; }

std::optional<std::uint8_t> Cp437FromUnicode(char32_t codePoint) {
  const auto* found =
      std::lower_bound(kReverseTable.begin(), kReverseTable.end(), codePoint,
                       [](const Reverse& entry, char32_t wanted) { return entry.codePoint < wanted; });
  if (found == kReverseTable.end() || found->codePoint != codePoint) return std::nullopt;
  return found->code;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  const auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
  if (codePoint < 0x80) {
    byte(codePoint);
  } else if (codePoint < 0x800) {
    byte(0xC0 | (codePoint >> 6));
    byte(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    byte(0xE0 | (codePoint >> 12));
    byte(0x80 | ((codePoint >> 6) & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  } else {
    byte(0xF0 | (codePoint >> 18));
    byte(0x80 | ((codePoint >> 12) & 0x3F));
    byte(0x80 | ((codePoint >> 6) & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, kCp437ToUnicode[static_cast<std::uint8_t>(c)]);
  return out;
}

std::optional<std::string> Utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Utf8Step step = DecodeUtf8(text);
    if (step.kind != Utf8Step::Kind::kCharacter) return std::nullopt;
    const auto code = Cp437FromUnicode(step.codePoint);
    if (!code) return std::nullopt;
    out.push_back(static_cast<char>(*code));
    text.remove_prefix(step.length);
  }
  return out;
}

Utf8Step DecodeUtf8(std::string_view bytes) {
  using Kind = Utf8Step::Kind;
  if (bytes.empty()) return {Kind::kIncomplete, 0, 0};
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  if (lead < 0x80) return {Kind::kCharacter, lead, 1};

  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return {Kind::kInvalid, 0, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {Kind::kIncomplete, 0, 0};
    const auto next = static_cast<std::uint8_t>(bytes[i]);
    if ((next & 0xC0) != 0x80) return {Kind::kInvalid, 0, i};
    value = (value << 6) | (next & 0x3F);
  }
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return {Kind::kInvalid, 0, length};
  }
  return {Kind::kCharacter, value, length};
}

}  // namespace travo
