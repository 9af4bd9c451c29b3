#pragma once

#include <optional>
#include <string_view>

namespace travo {

// The character an HTML 4 named entity stands for ("eacute" gives U+00E9),
// and "apos"; names are matched as written, in their case.
std::optional<char32_t> NamedEntity(std::string_view name);

}  // namespace travo
