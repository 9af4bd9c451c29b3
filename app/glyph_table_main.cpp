// Writes the glyph table of the window's fonts for the web page, which has
// neither the font files nor zlib: travo_glyph_table OUTPUT [VGA-FONT UNIFONT].
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/code_page.h"
#include "platform/web/glyph_table.h"
#include "platform/window/pc_font.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fputs("usage: travo_glyph_table OUTPUT [VGA-FONT UNIFONT]\n", stderr);
    return 2;
  }
  travo::FontPaths paths;
  if (argc == 4) {
    paths.vgaFont = argv[2];
    paths.unifont = argv[3];
  }
  std::string problem;
  // The page runs on code page 437.
  const auto font = travo::LoadPcFont(paths, travo::MakeDefaultCodePage(), problem);
  if (!font) {
    std::fprintf(stderr, "travo_glyph_table: %s\n", problem.c_str());
    return 1;
  }
  const std::string bytes = travo::GlyphTableBytes(*font);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "travo_glyph_table: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
