// Writes the code pages' byte-to-Unicode tables, as this machine's iconv
// gives them, as C++ for the web page's own iconv:
// travo_code_page_tables OUTPUT.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "platform/code_pages/code_page_iconv.h"
#include "platform/code_pages/code_page_names.h"
#include "platform/web/page_charsets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: travo_code_page_tables OUTPUT\n", stderr);
    return 2;
  }
  std::string text = "constexpr std::array<PageCodePage, " + std::to_string(travo::kCodePages.size()) +
                     "> kPageCodePages = {{\n";
  for (const travo::CodePageName& page : travo::kCodePages) {
    std::string problem;
    const std::optional<travo::RawCodePage> raw = travo::ReadRawCodePage(page.number, problem);
    // The first page that cannot be read ends the run here with status 1. The output is not opened
    // until all pages are in `text`, so a table written by an earlier run is still whole.
    if (!raw) {
      std::fprintf(stderr, "travo_code_page_tables: %s\n", problem.c_str());
      return 1;
    }
    text += "    {" + std::to_string(page.number) + ", {";
    for (int code = 0; code < 256; ++code) {
      // A new line starts at codes 0, 16, 32 and so on to 240, which gives 16 rows of 16.
      if (code % 16 == 0) text += "\n        ";
      // A byte without a character still takes its place, as kNoCharacter, so the position in the
      // row stays the byte's value.
      text += std::to_string(static_cast<unsigned long>((*raw)[code].value_or(travo::kNoCharacter)));
      text += "U, ";
    }
    text += "}},\n";
  }
  text += "}};\n";
  std::ofstream out(argv[1], std::ios::trunc);
  out << text;
  // Closed before the test, so that a failure to write out the last buffered text is seen too.
  out.close();
  if (!out) {
    std::fprintf(stderr, "travo_code_page_tables: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
