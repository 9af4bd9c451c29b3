#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace travo {

// The character sets the page converts to UTF-8 without the C library's
// iconv, whose tables of the East Asian character sets would be half the
// page's weight: the program's code pages, from tables made at build time by
// the build machine's iconv, and UTF-8 itself.
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;  // a byte the code page leaves undefined

struct PageCodePage {
  int number = 0;
  std::array<char32_t, 256> unicode{};
};

// The code page a name such as "CP850" or "cp850" means, 0 for "UTF-8" or
// "UTF8"; nothing for any other name (a "//TRANSLIT" suffix included).
std::optional<int> PageCharsetNumber(std::string_view name);

// iconv's contract for one step, from the code page (UTF-8 when `page` is
// null): converts what fits, moving the four arguments on; returns 0, or
// static_cast<size_t>(-1) with errno EILSEQ (a byte with no character, or
// UTF-8 that is not), EINVAL (UTF-8 cut off at the end) or E2BIG (no room).
std::size_t PageCharsetToUtf8(const PageCodePage* page, char** in, std::size_t* inLeft, char** out,
                              std::size_t* outLeft);

}  // namespace travo
