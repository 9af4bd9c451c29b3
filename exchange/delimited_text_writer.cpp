/*
 * Builds a delimited line at the end of a string: each field is either copied bare or wrapped in
 * quotes, so that a reader gets back the same text.
 */
#include "exchange/delimited_text_writer.h"

namespace travo {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool NeedsQuotes(std::string_view field, char separator, bool first) {
  // Leaves here before front() and back(), which need at least one character; a line's only empty
  // field is caught by lonelyEmpty instead.
  if (field.empty()) return false;
  if (field.find_first_of(std::string{separator, '"', '\n', '\r'}) != std::string_view::npos) return true;
  if (IsBlank(field.front()) || IsBlank(field.back())) return true;
  return first && field.front() == '#';
}

}  // namespace

void AppendDelimitedLine(std::string& out, const std::vector<std::string_view>& fields, char separator) {
  const bool lonelyEmpty = fields.size() == 1 && fields.front().empty();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view field = fields[i];
    if (i > 0) out.push_back(separator);
    if (!lonelyEmpty && !NeedsQuotes(field, separator, i == 0)) {
      out.append(field);
      continue;
    }
    out.push_back('"');
    for (const char c : field) {
      if (c == '"') out.push_back('"');
      out.push_back(c);
    }
    out.push_back('"');
  }
  out.push_back('\n');
}

}  // namespace travo
