#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/pc_font.h"

namespace travo {

// The 256 glyphs of the screen as 16 bytes each, code 0 first: how the page
// carries the window's font without the font files and their readers.
inline constexpr std::size_t kGlyphTableBytes = 256 * 16;

// The file of code page `codePage`'s table, "PC-GLYPHS-866.BIN": the build
// makes one for each code page and the page reads the one it runs on.
std::string GlyphTableName(int codePage);

std::string GlyphTableBytes(const PcFont& font);
// Nothing unless `bytes` is a whole table.
std::optional<PcFont> FontFromGlyphTable(std::string_view bytes);

}  // namespace travo
