#pragma once

#include <array>
#include <optional>
#include <string>

namespace travo {

// Each byte of code page `number` as the C library's iconv converts it
// ("CPnnn" to UTF-8), nothing where the page defines no character. Nothing at
// all, and `problem` says why, when iconv cannot convert from the page.
using RawCodePage = std::array<std::optional<char32_t>, 256>;
std::optional<RawCodePage> ReadRawCodePage(int number, std::string& problem);

}  // namespace travo
