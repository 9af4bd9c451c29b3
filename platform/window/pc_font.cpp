#include "platform/window/pc_font.h"

#include <zlib.h>

#include <memory>

#include "platform/window/psf_font.h"
#include "platform/window/unifont_hex.h"

namespace travo {
namespace {

struct GzCloser {
  void operator()(gzFile file) const { gzclose(file); }
};

// zlib reads a plain file through the same calls, so either form is taken.
std::optional<std::string> ReadMaybeGzipped(const std::string& path) {
  std::unique_ptr<gzFile_s, GzCloser> file(gzopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const int got = gzread(file.get(), buffer, sizeof buffer);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

}  // namespace

std::optional<PcFont> CombineFonts(const UnicodeGlyphs& vgaFont, const UnicodeGlyphs& unifont,
                                   const CodePage& page, std::string& problem) {
  PcFont font;
  std::string missing;
  for (int code = 0; code < 256; ++code) {
    const char32_t character = page.GlyphOf(static_cast<std::uint8_t>(code));
    if (const auto found = vgaFont.find(character); found != vgaFont.end()) {
      font.glyphs[code] = found->second;
      font.sources[code] = GlyphSource::kVgaFont;
    } else if (const auto other = unifont.find(character); other != unifont.end()) {
      font.glyphs[code] = other->second;
      font.sources[code] = GlyphSource::kUnifont;
    } else {
      missing += (missing.empty() ? "" : " ") + std::to_string(code);
    }
  }
  if (!missing.empty()) {
    problem =
        "the fonts have no glyph for the codes " + missing + " of code page " + std::to_string(page.Number());
    return std::nullopt;
  }
  return font;
}

std::optional<PcFont> LoadPcFont(const FontPaths& paths, const CodePage& page, std::string& problem) {
  const auto vgaBytes = ReadMaybeGzipped(paths.vgaFont);
  if (!vgaBytes) {
    problem = "cannot read the font " + paths.vgaFont + " (Debian package console-setup-linux)";
    return std::nullopt;
  }
  std::string why;
  const auto vgaFont = ParsePsfFont(*vgaBytes, why);
  if (!vgaFont) {
    problem = "cannot use the font " + paths.vgaFont + ": " + why;
    return std::nullopt;
  }
  const auto hexText = ReadMaybeGzipped(paths.unifont);
  if (!hexText) {
    problem = "cannot read the font " + paths.unifont + " (Debian package unifont)";
    return std::nullopt;
  }
  // Only the page's characters are kept of Unifont's sixty thousand.
  const auto onScreen = [&page](char32_t character) { return page.FromUnicode(character).has_value(); };
  const UnicodeGlyphs unifont = ParseUnifontHex(*hexText, onScreen);
  auto font = CombineFonts(*vgaFont, unifont, page, why);
  if (!font) problem = why + " (" + paths.vgaFont + ", " + paths.unifont + ")";
  return font;
}

}  // namespace travo
