// The page's iconv: the C library's would bring the tables of every East
// Asian character set with it. Linking these three in keeps it out. The code
// pages' tables come from the build machine's iconv (page_code_pages.inc).
#include <iconv.h>

#include <array>
#include <cerrno>

#include "platform/code_pages/code_page_names.h"
#include "platform/web/page_charsets.h"

namespace travo {
namespace {

#include "page_code_pages.inc"

static_assert(kPageCodePages.size() == kCodePages.size(), "a table for each code page of the program");

// The handle of a conversion from UTF-8: no table.
constexpr int kUtf8Handle = 0;

iconv_t Handle(const void* converter) { return const_cast<void*>(converter); }

}  // namespace
}  // namespace travo

extern "C" iconv_t iconv_open(const char* to, const char* from) {
  using namespace travo;
  const auto target = PageCharsetNumber(to);
  const auto source = PageCharsetNumber(from);
  if (target == 0 && source == 0) return Handle(&kUtf8Handle);
  if (target == 0 && source) {
    for (const PageCodePage& page : kPageCodePages) {
      if (page.number == *source) return Handle(&page);
    }
  }
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}

extern "C" std::size_t iconv(iconv_t converter, char** __restrict in, std::size_t* __restrict inLeft,
                             char** __restrict out, std::size_t* __restrict outLeft) {
  using namespace travo;
  const void* handle = converter;
  const PageCodePage* page = handle == &kUtf8Handle ? nullptr : static_cast<const PageCodePage*>(handle);
  return PageCharsetToUtf8(page, in, inLeft, out, outLeft);
}

extern "C" int iconv_close(iconv_t) { return 0; }
