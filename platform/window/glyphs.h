#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

namespace travo {

// One 8x16 character: a byte a row from the top, bit 7 the leftmost pixel.
using Glyph = std::array<std::uint8_t, 16>;

// The glyphs of a font by the Unicode character each one shows.
using UnicodeGlyphs = std::unordered_map<char32_t, Glyph>;

}  // namespace travo
