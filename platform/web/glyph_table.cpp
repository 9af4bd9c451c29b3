#include "platform/web/glyph_table.h"

namespace travo {

std::string GlyphTableName(int codePage) { return "PC-GLYPHS-" + std::to_string(codePage) + ".BIN"; }

std::string GlyphTableBytes(const PcFont& font) {
  std::string bytes;
  bytes.reserve(kGlyphTableBytes);
  for (const Glyph& glyph : font.glyphs) {
    for (const std::uint8_t row : glyph) bytes += static_cast<char>(row);
  }
  return bytes;
}

std::optional<PcFont> FontFromGlyphTable(std::string_view bytes) {
  if (bytes.size() != kGlyphTableBytes) return std::nullopt;
  PcFont font;
  for (std::size_t code = 0; code < font.glyphs.size(); ++code) {
    for (std::size_t row = 0; row < 16; ++row) {
      font.glyphs[code][row] = static_cast<std::uint8_t>(bytes[code * 16 + row]);
    }
  }
  return font;
}

}  // namespace travo
