#include "platform/terminal/size_notice.h"

#include <algorithm>
#include <sstream>

namespace travo {
namespace {

// The words of `text` in lines of at most `width`; a word longer than that
// is cut where the width ends.
std::vector<std::string> Wrapped(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word;
  std::string line;
  const auto limit = static_cast<std::size_t>(std::max(width, 1));
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() <= limit) {
      line += " " + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    while (word.size() > limit) {
      lines.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool Whole(const std::vector<std::string>& paragraphs, int width) {
  return std::all_of(paragraphs.begin(), paragraphs.end(), [&](const std::string& paragraph) {
    std::istringstream words(paragraph);
    std::string word;
    while (words >> word) {
      if (static_cast<int>(word.size()) > width) return false;
    }
    return true;
  });
}

}  // namespace

std::vector<std::string> SizeNoticeLines(int columns, int rows) {
  const std::string now = "(it is " + std::to_string(columns) + "x" + std::to_string(rows) + " now)";
  const std::vector<std::vector<std::string>> choices = {
      {"Please enlarge the terminal to 80x25", now},
      {"80x25 needed", now},
      {"80x25 needed"},
  };
  for (const auto& paragraphs : choices) {
    if (!Whole(paragraphs, columns)) continue;
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
      for (std::string& line : Wrapped(paragraph, columns)) lines.push_back(std::move(line));
    }
    if (static_cast<int>(lines.size()) <= rows) return lines;
  }
  // Smaller than any of it: as much of the size as there is room for.
  std::vector<std::string> lines = Wrapped("80x25", columns);
  lines.resize(std::min(lines.size(), static_cast<std::size_t>(std::max(rows, 0))));
  return lines;
}

}  // namespace travo
