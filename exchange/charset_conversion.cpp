#include "exchange/charset_conversion.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace travo {

namespace {

struct IconvCloser {
  void operator()(void* converter) const { ::iconv_close(static_cast<iconv_t>(converter)); }
};

}  // namespace

bool KnownCharset(const std::string& charset) {
  const iconv_t opened = ::iconv_open("UTF-8", charset.c_str());
  if (opened == reinterpret_cast<iconv_t>(-1)) return false;
  ::iconv_close(opened);
  return true;
}

bool ConvertToUtf8(std::string_view text, const std::string& charset, std::string& utf8,
                   std::string& problem) {
  const iconv_t opened = ::iconv_open("UTF-8", charset.c_str());
  if (opened == reinterpret_cast<iconv_t>(-1)) {
    problem = "this system's iconv does not know the character set \"" + charset + "\" (iconv -l lists them)";
    return false;
  }
  const std::unique_ptr<void, IconvCloser> converter(opened);
  utf8.clear();
  // Most text is one byte a character; a block of output at a time grows the copy.
  char buffer[65536];
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = ::iconv(opened, &in, &inLeft, &out, &outLeft);
    utf8.append(buffer, sizeof buffer - outLeft);
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      problem = "is not " + charset + " text (at byte " + std::to_string(text.size() - inLeft + 1) + ")";
      utf8.clear();
      return false;
    }
  }
  return true;
}

}  // namespace travo
