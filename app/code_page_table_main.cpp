// Writes the code pages' byte-to-Unicode tables, as this machine's iconv
// gives them, as C++ for the web page's own iconv:
// travo_code_page_tables OUTPUT.
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/code_page_names.h"
#include "platform/cp437.h"
#include "platform/web/page_charsets.h"

namespace {

char32_t ByteThroughIconv(iconv_t converter, unsigned char code) {
  char in = static_cast<char>(code);
  char out[8];
  char* inPointer = &in;
  char* outPointer = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1))
    return travo::kNoCharacter;
  const travo::Utf8Step step = travo::DecodeUtf8(std::string_view(out, sizeof out - outLeft));
  if (step.kind != travo::Utf8Step::Kind::kCharacter || step.length != sizeof out - outLeft)
    return travo::kNoCharacter;
  return step.codePoint;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: travo_code_page_tables OUTPUT\n", stderr);
    return 2;
  }
  std::string text = "constexpr std::array<PageCodePage, " + std::to_string(travo::kCodePages.size()) +
                     "> kPageCodePages = {{\n";
  for (const travo::CodePageName& page : travo::kCodePages) {
    const std::string name = "CP" + std::to_string(page.number);
    const iconv_t converter = iconv_open("UTF-8", name.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
      std::fprintf(stderr, "travo_code_page_tables: this machine's iconv cannot convert from %s\n",
                   name.c_str());
      return 1;
    }
    text += "    {" + std::to_string(page.number) + ", {";
    for (int code = 0; code < 256; ++code) {
      if (code % 16 == 0) text += "\n        ";
      text += std::to_string(
          static_cast<unsigned long>(ByteThroughIconv(converter, static_cast<unsigned char>(code))));
      text += "U, ";
    }
    text += "}},\n";
    iconv_close(converter);
  }
  text += "}};\n";
  std::ofstream out(argv[1], std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "travo_code_page_tables: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
