#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace travo {

struct HeaderProblem {
  int line = 0;
  std::string message;
  bool aboutSeparator = false;  // moot when the command line names the separator
};

// What the lines a flash-card program writes before its data ("#separator:tab",
// "#html:true", "#tags column:3", "#deck:French", ...) say about the file.
struct TextHeader {
  std::optional<char> separator;
  std::optional<bool> html;
  // A line with an empty first field holds a further alternate of the word
  // above (travo export writes the line so when a word has several).
  bool continuedAlternates = false;
  // Columns that hold no note field: tags, deck, note type, guid (1-based, sorted).
  std::vector<int> metaColumns;
  // What each of those columns holds, in the order of the header lines.
  std::vector<std::pair<int, std::string>> metaColumnNames;
  std::size_t length = 0;  // bytes of the header lines and the blank lines among them
  int lines = 0;
  std::vector<HeaderProblem> problems;
};

// Reads the header lines at the top of `text`: each a "#", a name of one or
// more words, a colon and a value. The first other line ends them.
TextHeader ReadTextHeader(std::string_view text);

// The header line travo export writes when a word has more than one alternate.
inline constexpr std::string_view kContinuedAlternates = "continued alternates";

// Every name SeparatorNamed takes, for messages.
inline constexpr std::string_view kSeparatorNames =
    "tab, comma, semicolon, space, pipe or colon, or the character itself";

// The separator a name stands for: tab, comma, semicolon, space, pipe, colon
// (any case) or the character itself.
std::optional<char> SeparatorNamed(std::string_view name);

}  // namespace travo
