#include "exchange/list_import.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "exchange/code_page_encoder.h"
#include "exchange/delimited_text_reader.h"
#include "exchange/html_text.h"
#include "exchange/text_header.h"
#include "formats/list_file.h"
#include "platform/cp437.h"

namespace travo {

namespace {

constexpr std::size_t kLongestMain = 16;
constexpr std::size_t kLongestAlternate = 15;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Columns {
  int main = 1;
  int alternate = 2;  // 0: none
};

// The first two columns that hold note fields.
Columns DefaultColumns(const std::vector<int>& metaColumns) {
  std::vector<int> found;
  for (int column = 1; found.size() < 2; ++column) {
    if (!std::binary_search(metaColumns.begin(), metaColumns.end(), column)) found.push_back(column);
  }
  return {found[0], found[1]};
}

std::string_view TrimLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimTrailing(std::string_view text) {
  const std::size_t last = text.find_last_not_of(" \t");
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// No-break spaces (U+00A0, U+202F, U+2007) as plain blanks: nobody can type
// the others at the drill, and French text puts them before "?" and "!".
bool ReplaceNoBreakSpaces(std::string_view text, std::string& out) {
  constexpr std::string_view kSpaces[] = {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x87"};
  if (text.find("\xC2\xA0") == std::string_view::npos && text.find("\xE2\x80") == std::string_view::npos) {
    return false;
  }
  out.clear();
  out.reserve(text.size());
  bool replaced = false;
  for (std::size_t i = 0; i < text.size();) {
    bool matched = false;
    for (const std::string_view space : kSpaces) {
      if (text.compare(i, space.size(), space) == 0) {
        out.push_back(' ');
        i += space.size();
        matched = replaced = true;
        break;
      }
    }
    if (!matched) out.push_back(text[i++]);
  }
  return replaced;
}

// Where the bytes of a file that is not UTF-8 at all first show it: invalid
// sequences and not one valid character beyond ASCII (a file with both is
// UTF-8 with a few bad bytes, reported field by field).
struct Utf8Check {
  bool notUtf8 = false;
  int line = 0;
  unsigned char byte = 0;
};

Utf8Check CheckUtf8(std::string_view bytes) {
  Utf8Check check;
  bool anyWide = false;
  int line = 1;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      if (c == '\n' || (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++line;
      ++i;
      continue;
    }
    const Utf8Step step = DecodeUtf8(bytes.substr(i, 4));
    if (step.kind == Utf8Step::Kind::kCharacter) {
      anyWide = true;
      i += step.length;
    } else {
      if (check.line == 0) {
        check.line = line;
        check.byte = c;
      }
      i += std::max<std::size_t>(step.length, 1);
    }
    if (anyWide && check.line != 0) return {};
  }
  check.notUtf8 = check.line != 0 && !anyWide;
  return check;
}

// Excel's first line "sep=;" names the separator and is no data.
std::optional<char> ExcelSeparatorLine(std::string_view& bytes) {
  if (bytes.size() < 5 || bytes.compare(0, 4, "sep=") != 0) return std::nullopt;
  const std::size_t end = bytes.size() == 5 ? 5 : (bytes[5] == '\r' || bytes[5] == '\n' ? 5 : 0);
  if (end == 0) return std::nullopt;
  const char separator = bytes[4];
  std::size_t skip = 5;
  if (skip < bytes.size()) skip += bytes.compare(skip, 2, "\r\n") == 0 ? 2 : 1;
  bytes.remove_prefix(skip);
  return separator;
}

bool LooksLikeColumnTitle(std::string_view text) {
  constexpr std::string_view kTitles[] = {"word",    "words",   "front",       "back",    "term",
                                          "terms",   "answer",  "question",    "meaning", "definition",
                                          "english", "foreign", "translation", "native"};
  for (const std::string_view title : kTitles) {
    if (text.size() == title.size() &&
        std::equal(text.begin(), text.end(), title.begin(),
                   [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; })) {
      return true;
    }
  }
  return false;
}

// A field of one line as the list would take it: the text and its column.
// `text` views the record or `owned`; a Word is filled in place, never moved.
struct Word {
  int column = 0;
  std::string owned;
  std::string_view text;  // UTF-8, trimmed
};

// The longest entry is 16 characters; more is kept only for the report.
constexpr std::size_t kBytesKept = 64;

class Importer {
 public:
  Importer(const ImportOptions& options, const CodePage& page, std::string_view fileName)
      : options_(options), page_(page), fileName_(fileName), encoder_(page, options.transliterate) {}

  ImportReport Run(std::string_view bytes);

 private:
  void FillWord(const DelimitedRecord& record, int column, bool html, Word& word) const;
  EncodedField Encode(std::string_view text);
  bool TakeRecord(const DelimitedRecord& record, const Columns& columns, bool html);
  void TakeWord(int line, const Word& word, std::size_t longest, std::string_view kind, std::string& entries);
  void Report(int line, const Word& word, const std::string& reason);
  void Report(int line, const std::string& reason);
  void Warn(int line, const std::string& warning) {
    report_.warnings.push_back(fileName_ + ":" + std::to_string(line) + ": " + warning);
  }

  const ImportOptions& options_;
  const CodePage& page_;
  std::string fileName_;
  CodePageEncoder encoder_;
  ImportReport report_;
  bool continuedAlternates_ = false;
  bool entityPointedOut_ = true;  // until the file leaves HTML unsaid
};

void Importer::FillWord(const DelimitedRecord& record, int column, bool html, Word& word) const {
  word.column = column;
  word.text = {};
  if (column < 1 || static_cast<std::size_t>(column) > record.fields.size()) return;
  const DelimitedField& field = record.fields[static_cast<std::size_t>(column - 1)];
  std::string_view text = field.Text();
  if (html) {
    word.owned = PlainTextFromHtml(text);
    text = word.owned;
  }
  if (text.find("[sound:") != std::string_view::npos) {
    word.owned = WithoutSoundTags(text);
    text = word.owned;
  }
  std::string spaced;
  if (ReplaceNoBreakSpaces(text, spaced)) {
    word.owned = std::move(spaced);
    text = word.owned;
  }
  // Blanks inside quotes are meant, except at the end: a list entry has none there.
  if (!field.quoted || html) text = TrimLeadingBlanks(text);
  word.text = TrimTrailing(text);
}

// A transliteration may give blanks at the end ("\u2003" to " ") or nothing
// at all (a zero-width space); an entry keeps no trailing blanks.
EncodedField Importer::Encode(std::string_view text) {
  EncodedField encoded = encoder_.Encode(text, kBytesKept);
  if (!encoded.problem.empty()) return encoded;
  if (encoded.length == encoded.bytes.size()) {
    encoded.bytes.erase(encoded.bytes.find_last_not_of(' ') + 1);
    encoded.length = encoded.bytes.size();
  }
  if (encoded.bytes.empty()) encoded.problem = "has no character left once transliterated";
  return encoded;
}

void Importer::Report(int line, const Word& word, const std::string& reason) {
  report_.problems.push_back(fileName_ + ":" + std::to_string(line) + ": field " +
                             std::to_string(word.column) + " \"" + ShownText(word.text) + "\": " + reason);
}

void Importer::Report(int line, const std::string& reason) {
  report_.problems.push_back(fileName_ + ":" + std::to_string(line) + ": " + reason);
}

void Importer::TakeWord(int line, const Word& word, std::size_t longest, std::string_view kind,
                        std::string& entries) {
  const EncodedField encoded = Encode(word.text);
  const bool isMain = kind == "a main word";
  if (!encoded.problem.empty()) {
    Report(line, word, encoded.problem);
  } else if (isMain && encoded.bytes.front() == ' ') {
    Report(line, word, "a main word cannot begin with a blank (the list would take it for an empty entry)");
  } else if (isMain && encoded.bytes.front() == '^') {
    Report(line, word, "a main word cannot begin with \"^\" (the list would take it for an alternate)");
  } else if (encoded.length > longest) {
    // After a transliteration, the text that was measured.
    const std::string measured = page_.ToUtf8(encoded.bytes);
    const std::string shown =
        measured == word.text ? "" : " once transliterated (\"" + ShownText(measured) + "\")";
    Report(line, word,
           "is " + std::to_string(encoded.length) + " characters long" + shown + "; " + std::string(kind) +
               " holds at most " + std::to_string(longest));
  } else {
    if (!isMain) entries.push_back('^');
    entries += encoded.bytes;
    entries.push_back(kListSeparator);
  }
}

// False when the record was refused.
bool Importer::TakeRecord(const DelimitedRecord& record, const Columns& columns, bool html) {
  const std::size_t problemsBefore = report_.problems.size();
  Word main;
  Word alternate;
  std::string entries;
  if (record.unclosedQuote) {
    Report(record.line, "a quote opened on this line is never closed; the line is read as it stands");
  } else {
    FillWord(record, columns.main, html, main);
    FillWord(record, columns.alternate, html, alternate);
    if (main.text.empty() && alternate.text.empty()) return true;  // a blank line
    if (!entityPointedOut_) {
      for (const Word* word : {&main, &alternate}) {
        const std::string_view entity = FirstHtmlEntity(word->text);
        if (entity.empty() || entityPointedOut_) continue;
        entityPointedOut_ = true;
        Warn(record.line,
             "\"" + std::string(entity) +
                 "\" is kept as it stands; if the file is HTML, --html decodes entities and removes "
                 "tags");
      }
    }
    if (main.text.empty() && !continuedAlternates_) {
      Report(record.line, alternate,
             "has no main word in field " + std::to_string(columns.main) +
                 " (the list would take it for a further alternate of the word above)");
    }
    if (!main.text.empty()) TakeWord(record.line, main, kLongestMain, "a main word", entries);
    if (!alternate.text.empty()) TakeWord(record.line, alternate, kLongestAlternate, "an alternate", entries);
  }
  if (report_.problems.size() != problemsBefore) {
    ++report_.badLines;
    if (record.lastLine > record.line) report_.refusedManyLines = true;
    return false;
  }
  ++report_.goodLines;
  report_.entries += (main.text.empty() ? 0 : 1) + (alternate.text.empty() ? 0 : 1);
  report_.listBytes += entries;
  return true;
}

ImportReport Importer::Run(std::string_view bytes) {
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    report_.failure =
        "is UTF-16 text; save it as UTF-8 (\"CSV UTF-8\" or \"Unicode (UTF-8)\" in a spreadsheet)";
    return report_;
  }
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  if (!encoder_.Ready()) {
    report_.failure = "cannot transliterate: this system's iconv has no CP" + std::to_string(page_.Number());
    return report_;
  }
  if (const Utf8Check check = CheckUtf8(bytes); check.notUtf8) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", check.byte);
    report_.failure = "is not UTF-8 text (the byte " + std::string(byte) + " on line " +
                      std::to_string(check.line) +
                      "); save it as \"CSV UTF-8\", or read it with --from-charset WINDOWS-1252 (or "
                      "convert it: iconv -f WINDOWS-1252 -t UTF-8)";
    return report_;
  }

  int firstLine = 1;
  const std::optional<char> excelSeparator = ExcelSeparatorLine(bytes);
  if (excelSeparator) firstLine = 2;
  const TextHeader header = ReadTextHeader(bytes);
  for (const HeaderProblem& problem : header.problems) {
    if (problem.aboutSeparator && options_.separator) continue;
    Report(problem.line + firstLine - 1, problem.message);
  }
  if (!report_.problems.empty()) {
    report_.failure = "has header lines that cannot be followed";
    return report_;
  }
  continuedAlternates_ = header.continuedAlternates;
  entityPointedOut_ = options_.html || header.html.has_value();

  const std::string_view data = bytes.substr(header.length);
  std::optional<char> separator = options_.separator;
  if (!separator) separator = excelSeparator;
  if (!separator) separator = header.separator;
  if (!separator) separator = GuessSeparator(data).separator;
  const bool html = options_.html || header.html.value_or(false);
  Columns columns = DefaultColumns(header.metaColumns);
  if (options_.mainColumn) columns = {*options_.mainColumn, options_.alternateColumn};

  DelimitedTextReader reader(data, *separator, header.lines + firstLine);
  DelimitedRecord record;
  bool titleToSkip = options_.titleLine;
  bool first = true;
  int firstRecordLine = 0;
  bool firstRefused = false;
  std::size_t columnsSeen = 0;
  while (reader.Next(record)) {
    columnsSeen = std::max(columnsSeen, record.fields.size());
    if (titleToSkip) {
      titleToSkip = false;
      continue;
    }
    const bool taken = TakeRecord(record, columns, html);
    if (first) {
      first = false;
      firstRecordLine = record.line;
      firstRefused = !taken;
      Word main;
      Word alternate;
      FillWord(record, columns.main, html, main);
      FillWord(record, columns.alternate, html, alternate);
      if (taken && LooksLikeColumnTitle(main.text) && LooksLikeColumnTitle(alternate.text)) {
        Warn(record.line, "\"" + ShownText(main.text) + "\" and \"" + ShownText(alternate.text) +
                              "\" look like column titles; --header skips the first line");
      }
    }
  }

  const int highestColumn = std::max(columns.main, columns.alternate);
  if (options_.mainColumn && columnsSeen > 0 && static_cast<std::size_t>(highestColumn) > columnsSeen) {
    report_ = ImportReport();
    report_.failureOfUsage = true;
    report_.failure = "has " + std::to_string(columnsSeen) + (columnsSeen == 1 ? " column" : " columns") +
                      ", no column " + std::to_string(highestColumn) + " for --columns";
    return report_;
  }
  if (!options_.mainColumn && columnsSeen == 1 && report_.entries > 0) {
    report_.warnings.push_back(fileName_ +
                               ": no line gives two fields (tab, semicolon or comma), so every word is "
                               "a main word without an alternate; --separator names the separator");
  }
  for (const std::string& note : {encoder_.WrittenAsNote(), encoder_.OtherPageNote()}) {
    if (!note.empty()) report_.warnings.push_back(fileName_ + ": " + note);
  }
  if (firstRefused && report_.badLines == 1 && report_.goodLines > 0 && !options_.titleLine) {
    Warn(firstRecordLine, "if this line holds column titles, --header skips it");
  }

  if (report_.entries > kListCapacity) {
    report_.failure = "gives " + std::to_string(report_.entries) + " entries, more than the " +
                      std::to_string(kListCapacity) + " a word list holds; split the file";
  } else if (report_.entries == 0 && report_.badLines == 0) {
    report_.failure = "holds no words";
  } else if (report_.entries == 0 && options_.skipBadLines) {
    report_.failure = "has no line that can be imported";
  }
  report_.writable = report_.failure.empty() && (report_.badLines == 0 || options_.skipBadLines);
  if (!report_.writable) report_.listBytes.clear();
  return report_;
}

}  // namespace

ImportReport ImportList(std::string_view fileBytes, const ImportOptions& options, const CodePage& page,
                        std::string_view fileName) {
  return Importer(options, page, fileName).Run(fileBytes);
}

}  // namespace travo
