#pragma once

#include <functional>
#include <string_view>

#include "platform/window/glyphs.h"

namespace travo {

// The 8x16 glyphs of a GNU Unifont .hex file ("0041:0000000018242442427E424242420000"
// a line) for the characters `wanted` accepts. Wide glyphs and lines that are
// not of that form are passed over.
UnicodeGlyphs ParseUnifontHex(std::string_view text, const std::function<bool(char32_t)>& wanted);

}  // namespace travo
