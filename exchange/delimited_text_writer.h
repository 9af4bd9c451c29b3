#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace travo {

// Appends the fields as one line ending in LF, separated by `separator`, each
// quoted as RFC 4180 quotes (doubled quotes inside) where a reader would not
// otherwise get it back whole: a field holding the separator, a quote or a
// line break, one with blanks at either end (readers trim those), a first
// field that begins with "#" (it would pass for a header line), and a line of
// one empty field (it would pass for a blank line).
void AppendDelimitedLine(std::string& out, const std::vector<std::string_view>& fields, char separator);

}  // namespace travo
