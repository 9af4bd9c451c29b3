// Writes the glyph tables of the window's fonts for the web page, which has
// neither the font files nor zlib: one file for each code page, PC-GLYPHS-N.BIN
// in FOLDER. travo_glyph_table FOLDER [VGA-FONT UNIFONT].
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "platform/code_pages/code_page.h"
#include "platform/code_pages/code_page_names.h"
#include "platform/web/glyph_table.h"
#include "platform/window/pc_font.h"

namespace {

bool WriteTable(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fputs("usage: travo_glyph_table FOLDER [VGA-FONT UNIFONT]\n", stderr);
    return 2;
  }
  travo::FontPaths paths;
  if (argc == 4) {
    paths.vgaFont = argv[2];
    paths.unifont = argv[3];
  }
  for (const travo::CodePageName& name : travo::kCodePages) {
    std::string problem;
    const std::optional<travo::CodePage> page = travo::MakeCodePage(name.number, problem);
    if (!page) {
      std::fprintf(stderr, "travo_glyph_table: code page %d: %s\n", name.number, problem.c_str());
      return 1;
    }
    const auto font = travo::LoadPcFont(paths, *page, problem);
    if (!font) {
      std::fprintf(stderr, "travo_glyph_table: code page %d: %s\n", name.number, problem.c_str());
      return 1;
    }
    const std::string path = std::string(argv[1]) + "/" + travo::GlyphTableName(name.number);
    if (!WriteTable(path, travo::GlyphTableBytes(*font))) {
      std::fprintf(stderr, "travo_glyph_table: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
