#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/code_pages/code_page.h"
#include "platform/window/glyphs.h"

namespace travo {

enum class GlyphSource : std::uint8_t { kVgaFont, kUnifont };

// The 256 glyphs of the screen's code page, by code.
struct PcFont {
  std::array<Glyph, 256> glyphs{};
  std::array<GlyphSource, 256> sources{};
};

// Where the build puts them (cmake -DTRAVO_VGA_FONT=... -DTRAVO_UNIFONT=...).
struct FontPaths {
  std::string vgaFont = TRAVO_VGA_FONT;
  std::string unifont = TRAVO_UNIFONT;
};

// Each code takes the glyph of the character `page` shows for it from the
// VGA-shaped console font when that has one, else from Unifont: the console
// font looks like a PC, but lacks some of the symbols of codes 1 to 31 and
// 127, a few blocks and some letters of the other code pages. Nothing when a
// code is in neither; `problem` names the codes and the code page.
std::optional<PcFont> CombineFonts(const UnicodeGlyphs& vgaFont, const UnicodeGlyphs& unifont,
                                   const CodePage& page, std::string& problem);

// Reads both font files (gzip'd or plain) for `page`. Nothing when one cannot
// be read or a code has no glyph; `problem` is one line naming the file and
// its package.
std::optional<PcFont> LoadPcFont(const FontPaths& paths, const CodePage& page, std::string& problem);

}  // namespace travo
