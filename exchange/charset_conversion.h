#pragma once

#include <string>
#include <string_view>

namespace travo {

// Converts text in the character set `charset` (any name iconv knows:
// WINDOWS-1252, LATIN1, MACINTOSH, ...) to UTF-8. False, with `problem`, when
// iconv does not know the name or the text is not in it.
bool ConvertToUtf8(std::string_view text, const std::string& charset, std::string& utf8,
                   std::string& problem);

// True when iconv can read text in `charset`.
bool KnownCharset(const std::string& charset);

}  // namespace travo
