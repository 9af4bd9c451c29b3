#include "support/screen_case_screen.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/code_pages/cp437.h"
#include "support/screen_case_colours.h"

namespace travo::testing {
namespace {

constexpr int kRows = VideoMemory::kRows;
constexpr int kColumns = VideoMemory::kColumns;
constexpr char32_t kUnchecked = U'.';

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string TrimEnd(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The code points of a UTF-8 line; an invalid byte stands for itself.
std::u32string CodePoints(std::string_view text) {
  std::u32string points;
  while (!text.empty()) {
    const Utf8Step step = DecodeUtf8(text);
    points.push_back(step.kind == Utf8Step::Kind::kCharacter ? step.codePoint
                                                             : static_cast<unsigned char>(text[0]));
    text.remove_prefix(step.length == 0 ? 1 : step.length);
  }
  return points;
}

std::string Utf8(std::u32string_view points) {
  std::string text;
  for (char32_t point : points) AppendUtf8(text, point);
  return text;
}

// The screen cases run under 437: a cell's glyph, a blank for code 0.
char32_t GlyphOf(std::uint8_t code) { return code == 0 ? U' ' : kCp437ToUnicode[code]; }

std::string RowText(const VideoMemory& screen, int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) AppendUtf8(text, GlyphOf(screen.At(row, column).code));
  return TrimEnd(std::move(text));
}

std::string RowLabel(int row) {
  char label[8];
  std::snprintf(label, sizeof label, "%02d", row);
  return label;
}

std::string Ruler() {
  std::string tens = "     |";
  std::string units = "     |";
  for (int column = 1; column <= kColumns; ++column) {
    tens.push_back(column % 10 == 0 ? static_cast<char>('0' + column / 10) : ' ');
    units.push_back(static_cast<char>('0' + column % 10));
  }
  return tens + "\n" + units + "\n";
}

std::string Caret(int column, const std::string& note) {
  return "     |" + std::string(static_cast<std::size_t>(column - 1), ' ') + "^ column " +
         std::to_string(column) + note + "\n";
}

// --- attribute sheets

// Symbols handed out to attributes, in this order: letters and digits first.
std::u32string SymbolPool() {
  std::u32string pool;
  for (char32_t c = U'A'; c <= U'Z'; ++c) pool.push_back(c);
  for (char32_t c = U'a'; c <= U'z'; ++c) pool.push_back(c);
  for (char32_t c = U'0'; c <= U'9'; ++c) pool.push_back(c);
  for (char32_t c : std::u32string_view(U"!$%&()*+,-/:;<=>?@[]^_{|}~")) pool.push_back(c);
  for (char32_t c = 0xC0; c <= 0xFF; ++c) {
    if (c != 0xD7 && c != 0xF7) pool.push_back(c);
  }
  for (char32_t c = 0x3B1; c <= 0x3C9; ++c) {
    if (c != 0x3C2) pool.push_back(c);
  }
  for (char32_t c = 0x410; c <= 0x44F; ++c) pool.push_back(c);
  return pool;
}

struct AttrSheet {
  std::vector<std::string> comments;
  std::map<char32_t, int> key;              // symbol to attribute
  std::map<char32_t, std::string> written;  // symbol to how its attribute was written
  std::map<int, std::u32string> rows;       // row to its 80 symbols
  std::string error;
};

std::optional<int> HexByte(std::string_view text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  const std::string digits(text);
  char* end = nullptr;
  const long value = std::strtol(digits.c_str(), &end, 16);
  if (*end != '\0' || digits.find_first_of("+- ") != std::string::npos) return std::nullopt;
  return static_cast<int>(value);
}

AttrSheet ReadAttrSheet(std::string_view text, AttrNaming naming) {
  AttrSheet sheet;
  int lineNumber = 0;
  for (const std::string& line : SplitLines(text)) {
    ++lineNumber;
    auto fail = [&](const std::string& why) {
      sheet.error = "attrs line " + std::to_string(lineNumber) + ": " + why;
      return sheet;
    };
    if (TrimEnd(line).empty()) continue;
    if (line[0] == '#') {
      sheet.comments.push_back(line);
      continue;
    }
    const std::u32string points = CodePoints(line);
    if (line.rfind("key ", 0) == 0) {
      std::size_t i = 4;
      while (i < points.size()) {
        if (points[i] == U' ') {
          ++i;
          continue;
        }
        std::size_t end = points.find(U' ', i);
        if (end == std::u32string::npos) end = points.size();
        const std::u32string entry = points.substr(i, end - i);
        std::optional<int> attr;
        const std::string value = entry.size() >= 3 && entry[1] == U'=' ? Utf8(entry.substr(2)) : "";
        attr = HexByte(value);
        if (!attr && naming == AttrNaming::kDistinctColours) attr = DistinctColourAttr(value);
        if (!attr && naming == AttrNaming::kHex && DistinctColourAttr(value)) {
          return fail(value +
                      " names a colour of the distinct scheme; this case runs in the default colours");
        }
        if (!attr || entry[0] == kUnchecked) {
          return fail("a key entry is a symbol, '=' and a hex attribute or a colour's name (10.box): " +
                      Utf8(entry));
        }
        sheet.key[entry[0]] = *attr;
        sheet.written[entry[0]] = value;
        i = end;
      }
      continue;
    }
    const std::size_t space = line.find(' ');
    const std::string number = TrimEnd(line.substr(0, space));
    const bool isNumber =
        !number.empty() && number.size() <= 2 && number.find_first_not_of("0123456789") == std::string::npos;
    const int row = isNumber ? std::atoi(number.c_str()) : 0;
    if (row < 1 || row > kRows) return fail("a row begins with its number (1 to 25) and a blank");
    // A bare row number asks for the row; the update mode fills it in.
    std::u32string cells = space == std::string::npos ? U"" : CodePoints(line).substr(space + 1);
    if (!cells.empty() && cells.size() != static_cast<std::size_t>(kColumns)) {
      return fail("row " + std::to_string(row) + " has " + std::to_string(cells.size()) + " cells, not 80");
    }
    for (char32_t symbol : cells) {
      if (symbol != kUnchecked && sheet.key.count(symbol) == 0) {
        return fail("the symbol " + Utf8(std::u32string(1, symbol)) + " is not in a key line above the rows");
      }
    }
    sheet.rows[row] = std::move(cells);
  }
  return sheet;
}

constexpr std::array<std::string_view, 16> kColourNames = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white"};

std::string Describe(int attr, AttrNaming naming) {
  std::string text = DescribeAttr(attr);
  if (naming == AttrNaming::kDistinctColours) {
    if (const auto name = DistinctColourName(attr)) text += " (" + *name + ")";
  }
  return text;
}

std::string Spelling(int attr, AttrNaming naming) {
  if (naming == AttrNaming::kDistinctColours) {
    if (auto name = DistinctColourName(attr)) return *name;
  }
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", attr);
  return hex;
}

}  // namespace

std::string DescribeAttr(int attr) {
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", attr & 0xFF);
  std::string text = std::string(hex) + " " + std::string(kColourNames[static_cast<std::size_t>(attr & 15)]) +
                     " on " + std::string(kColourNames[static_cast<std::size_t>(attr >> 4 & 7)]);
  if ((attr & 0x80) != 0) text += ", blinking";
  return text;
}

std::string ScreenFileText(const VideoMemory& screen) {
  std::string text;
  for (int row = 1; row <= kRows; ++row) text += RowText(screen, row) + "\n";
  return text;
}

std::string CompareScreen(std::string_view expected, const VideoMemory& actual) {
  std::vector<std::string> lines = SplitLines(expected);
  if (lines.size() > static_cast<std::size_t>(kRows)) {
    return "the screen file has " + std::to_string(lines.size()) + " lines, not 25\n";
  }
  lines.resize(kRows);
  std::string rows;
  int differing = 0;
  for (int row = 1; row <= kRows; ++row) {
    const std::string want = TrimEnd(lines[static_cast<std::size_t>(row - 1)]);
    const std::string got = RowText(actual, row);
    if (want == got) {
      rows += "   " + RowLabel(row) + "|" + got + "\n";
      continue;
    }
    ++differing;
    const std::u32string a = CodePoints(want);
    const std::u32string b = CodePoints(got);
    std::size_t column = 0;
    while (column < a.size() && column < b.size() && a[column] == b[column]) ++column;
    std::string note;
    if (a.size() > static_cast<std::size_t>(kColumns)) note = " (the expected row is wider than 80 columns)";
    rows += "-  " + RowLabel(row) + "|" + want + "\n";
    rows += "+  " + RowLabel(row) + "|" + got + "\n";
    rows += Caret(static_cast<int>(column) + 1, note);
  }
  if (differing == 0) return "";
  return "The screen differs in " + std::to_string(differing) + (differing == 1 ? " row" : " rows") +
         " (- expected, + actual, blanks at the ends of rows left off):\n" + Ruler() + rows;
}

std::string AttrFileText(const VideoMemory& screen, std::string_view previous, AttrNaming naming) {
  AttrSheet before = ReadAttrSheet(previous, naming);
  if (!before.error.empty()) before = AttrSheet{};
  std::map<int, char32_t> symbolOf;
  for (const auto& [symbol, attr] : before.key) symbolOf.emplace(attr, symbol);
  std::u32string pool = SymbolPool();
  for (const auto& [symbol, attr] : before.key) {
    const std::size_t at = pool.find(symbol);
    if (at != std::u32string::npos && symbolOf[attr] == symbol) pool.erase(at, 1);
  }
  std::vector<int> rows;
  for (const auto& entry : before.rows) rows.push_back(entry.first);
  if (rows.empty()) {
    for (int row = 1; row <= kRows; ++row) rows.push_back(row);
  }
  std::vector<std::pair<char32_t, int>> used;
  std::string grid;
  for (int row : rows) {
    std::u32string cells;
    const auto kept = before.rows.find(row);
    for (int column = 1; column <= kColumns; ++column) {
      if (kept != before.rows.end() && !kept->second.empty() &&
          kept->second[static_cast<std::size_t>(column - 1)] == kUnchecked) {
        cells.push_back(kUnchecked);
        continue;
      }
      const int attr = screen.At(row, column).attr;
      auto found = symbolOf.find(attr);
      if (found == symbolOf.end()) {
        if (pool.empty()) return "# more attributes than symbols\n";
        found = symbolOf.emplace(attr, pool.front()).first;
        pool.erase(0, 1);
      }
      bool listed = false;
      for (const auto& entry : used) listed = listed || entry.first == found->second;
      if (!listed) used.emplace_back(found->second, attr);
      cells.push_back(found->second);
    }
    grid += RowLabel(row) + " " + Utf8(cells) + "\n";
  }
  std::string text;
  if (before.comments.empty()) {
    text +=
        naming == AttrNaming::kHex
            ? "# One symbol per cell; \"key\" gives each symbol's attribute in hex, \".\" is not checked.\n"
            : "# One symbol per cell; \"key\" gives each symbol's attribute, by its slot and role or in "
              "hex;\n"
              "# \".\" is not checked.\n";
  }
  for (const std::string& comment : before.comments) text += comment + "\n";
  std::string keyLine;
  for (const auto& [symbol, attr] : used) {
    const auto kept = before.written.find(symbol);
    const bool same = kept != before.written.end() && before.key.at(symbol) == attr;
    const std::string entry =
        Utf8(std::u32string(1, symbol)) + "=" + (same ? kept->second : Spelling(attr, naming));
    if (!keyLine.empty() && keyLine.size() + 1 + entry.size() > 80) {
      text += keyLine + "\n";
      keyLine.clear();
    }
    keyLine += (keyLine.empty() ? "key " : " ") + entry;
  }
  if (!keyLine.empty()) text += keyLine + "\n";
  return text + grid;
}

std::string CompareAttrs(std::string_view expected, const VideoMemory& actual, AttrNaming naming) {
  const AttrSheet sheet = ReadAttrSheet(expected, naming);
  if (!sheet.error.empty()) return sheet.error + "\n";
  if (sheet.rows.empty()) return "the attrs file lists no rows\n";
  std::map<int, char32_t> symbolOf;
  for (const auto& [symbol, attr] : sheet.key) symbolOf.emplace(attr, symbol);
  std::string rows;
  int differing = 0;
  for (const auto& [row, cells] : sheet.rows) {
    if (cells.empty()) {
      ++differing;
      rows += "-  " + RowLabel(row) + "| (not filled in yet)\n";
      continue;
    }
    std::u32string got;
    int first = 0;
    for (int column = 1; column <= kColumns; ++column) {
      const char32_t want = cells[static_cast<std::size_t>(column - 1)];
      const int attr = actual.At(row, column).attr;
      if (want == kUnchecked) {
        got.push_back(kUnchecked);
        continue;
      }
      const auto symbol = symbolOf.find(attr);
      got.push_back(symbol == symbolOf.end() ? U'?' : symbol->second);
      if (first == 0 && sheet.key.at(want) != attr) first = column;
    }
    if (first == 0) continue;
    ++differing;
    const char32_t want = cells[static_cast<std::size_t>(first - 1)];
    const std::string glyph = Utf8(std::u32string(1, GlyphOf(actual.At(row, first).code)));
    rows += "-  " + RowLabel(row) + "|" + Utf8(cells) + "\n";
    rows += "+  " + RowLabel(row) + "|" + Utf8(got) + "\n";
    rows += Caret(first, ": expected " + Describe(sheet.key.at(want), naming) + ", actual " +
                             Describe(actual.At(row, first).attr, naming) + ", under \"" + glyph + "\"");
  }
  if (differing == 0) return "";
  return "The attributes differ in " + std::to_string(differing) + (differing == 1 ? " row" : " rows") +
         " (- expected, + actual in the symbols of the key, ? for an attribute it lacks):\n" + Ruler() + rows;
}

}  // namespace travo::testing
