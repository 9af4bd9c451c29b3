#include "exchange/text_header.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "platform/ascii_case.h"

namespace travo {

namespace {

constexpr std::size_t kLongestName = 40;
constexpr int kHighestColumn = 10000;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool IsNameCharacter(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == ' ' || c == '_' || c == '-';
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The name of a header line ("separator", "tags column"), or nothing when the
// line is not one.
std::optional<std::string_view> HeaderName(std::string_view line) {
  if (line.size() < 3 || line[0] != '#' || !IsAsciiLetter(line[1])) return std::nullopt;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon - 1 > kLongestName) return std::nullopt;
  const std::string_view name = line.substr(1, colon - 1);
  if (!std::all_of(name.begin(), name.end(), IsNameCharacter)) return std::nullopt;
  return name;
}

bool IsBlankLine(std::string_view line) { return TrimBlanks(line).empty(); }

std::string Quoted(std::string_view value) {
  return "\"" + std::string(value.substr(0, kLongestName)) + "\"";
}

void ReadHeaderLine(TextHeader& header, int line, std::string_view name, std::string_view value) {
  constexpr std::array<std::string_view, 4> kMetaColumns = {"tags column", "deck column", "notetype column",
                                                            "guid column"};
  if (SameIgnoringCase(name, "separator")) {
    if (auto separator = SeparatorNamed(value)) {
      header.separator = *separator;
    } else {
      header.problems.push_back({line,
                                 "the separator " + Quoted(value) + " is not one this reader knows (" +
                                     std::string(kSeparatorNames) + "); give one with --separator",
                                 true});
    }
  } else if (SameIgnoringCase(name, "html")) {
    if (SameIgnoringCase(value, "true")) {
      header.html = true;
    } else if (SameIgnoringCase(value, "false")) {
      header.html = false;
    } else {
      header.problems.push_back({line, "#html: takes true or false, not " + Quoted(value), false});
    }
  } else if (SameIgnoringCase(name, kContinuedAlternates)) {
    if (SameIgnoringCase(value, "true")) {
      header.continuedAlternates = true;
    } else if (!SameIgnoringCase(value, "false")) {
      header.problems.push_back(
          {line, "#" + std::string(kContinuedAlternates) + ": takes true or false, not " + Quoted(value),
           false});
    }
  } else if (std::any_of(kMetaColumns.begin(), kMetaColumns.end(),
                         [name](std::string_view meta) { return SameIgnoringCase(name, meta); })) {
    int column = 0;
    const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), column);
    if (failure != std::errc() || end != value.data() + value.size() || column < 1 ||
        column > kHighestColumn) {
      header.problems.push_back(
          {line, "#" + std::string(name) + ": takes a column number, not " + Quoted(value), false});
    } else {
      header.metaColumns.push_back(column);
      std::string kind(name.substr(0, name.size() - std::string_view(" column").size()));
      for (char& c : kind) c = LowerAscii(c);
      header.metaColumnNames.emplace_back(column, kind == "notetype" ? "note type" : kind);
    }
  }
  // Every other header line (#deck:, #notetype:, #columns:, #tags:, ...) names
  // things a word list does not keep.
}

}  // namespace

std::optional<char> SeparatorNamed(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, char>, 6> kNames = {
      {{"tab", '\t'}, {"comma", ','}, {"semicolon", ';'}, {"space", ' '}, {"pipe", '|'}, {"colon", ':'}}};
  for (const auto& [word, separator] : kNames) {
    if (SameIgnoringCase(name, word)) return separator;
  }
  if (name.size() == 1 && std::string_view("\t,; |:").find(name[0]) != std::string_view::npos) return name[0];
  return std::nullopt;
}

TextHeader ReadTextHeader(std::string_view text) {
  TextHeader header;
  std::size_t position = 0;
  int line = 1;
  while (position < text.size()) {
    // A line ends in LF, CR LF or CR alone.
    const std::size_t lineEnd = std::min(text.find_first_of("\r\n", position), text.size());
    std::size_t end = lineEnd;
    if (end < text.size()) end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    const std::string_view content = text.substr(position, lineEnd - position);
    if (!IsBlankLine(content)) {
      const auto name = HeaderName(content);
      if (!name) break;
      const std::string_view value = content.substr(name->size() + 2);
      const std::string_view trimmed = TrimBlanks(value);
      // "#separator:" followed by a lone tab or blank names that character.
      ReadHeaderLine(header, line, *name, trimmed.empty() ? value : trimmed);
      header.length = end;
      header.lines = line;
    }
    position = end;
    ++line;
  }
  std::sort(header.metaColumns.begin(), header.metaColumns.end());
  header.metaColumns.erase(std::unique(header.metaColumns.begin(), header.metaColumns.end()),
                           header.metaColumns.end());
  return header;
}

}  // namespace travo
