#include "platform/code_pages/code_page_iconv.h"

#include <iconv.h>

#include <cstdint>
#include <string_view>

#include "platform/code_pages/cp437.h"

namespace travo {

namespace {

std::optional<char32_t> ConvertByte(iconv_t converter, std::uint8_t code) {
  char in = static_cast<char>(code);
  char out[8];
  char* inPointer = &in;
  char* outPointer = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  const Utf8Step step = DecodeUtf8(std::string_view(out, sizeof out - outLeft));
  if (step.kind != Utf8Step::Kind::kCharacter || step.length != sizeof out - outLeft) return std::nullopt;
  return step.codePoint;
}

}  // namespace

std::optional<RawCodePage> ReadRawCodePage(int number, std::string& problem) {
  const std::string name = "CP" + std::to_string(number);
  const iconv_t converter = iconv_open("UTF-8", name.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    problem = "code page " + std::to_string(number) + " is not available: iconv cannot convert from " + name;
    return std::nullopt;
  }
  RawCodePage page;
  for (int code = 0; code < 256; ++code) page[code] = ConvertByte(converter, static_cast<std::uint8_t>(code));
  iconv_close(converter);
  return page;
}

}  // namespace travo
