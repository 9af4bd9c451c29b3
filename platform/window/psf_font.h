#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/window/glyphs.h"

namespace travo {

// The glyphs of a Linux console font (PSF1 or PSF2, already unpacked) by the
// characters its Unicode table gives them. Only 8x16 fonts with a table are
// taken; otherwise nothing, with `problem` saying why.
std::optional<UnicodeGlyphs> ParsePsfFont(std::string_view bytes, std::string& problem);

}  // namespace travo
