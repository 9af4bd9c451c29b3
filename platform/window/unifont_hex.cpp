#include "platform/window/unifont_hex.h"

#include <cstddef>
#include <optional>

namespace travo {
namespace {

std::optional<unsigned> HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return std::nullopt;
}

std::optional<char32_t> CodePoint(std::string_view digits) {
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  char32_t value = 0;
  for (char c : digits) {
    const auto digit = HexDigit(c);
    if (!digit) return std::nullopt;
    value = value * 16 + *digit;
  }
  return value;
}

std::optional<Glyph> NarrowGlyph(std::string_view digits) {
  if (digits.size() != 32) return std::nullopt;
  Glyph glyph{};
  for (std::size_t row = 0; row < glyph.size(); ++row) {
    const auto high = HexDigit(digits[2 * row]);
    const auto low = HexDigit(digits[2 * row + 1]);
    if (!high || !low) return std::nullopt;
    glyph[row] = static_cast<std::uint8_t>(*high * 16 + *low);
  }
  return glyph;
}

}  // namespace

UnicodeGlyphs ParseUnifontHex(std::string_view text, const std::function<bool(char32_t)>& wanted) {
  UnicodeGlyphs glyphs;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const auto character = CodePoint(line.substr(0, colon));
    if (!character || !wanted(*character)) continue;
    if (const auto glyph = NarrowGlyph(line.substr(colon + 1))) glyphs.emplace(*character, *glyph);
  }
  return glyphs;
}

}  // namespace travo
