#include "exchange/list_import.h"

#include <algorithm>

#include "exchange/cp437_encoder.h"
#include "exchange/delimited_text_reader.h"
#include "exchange/html_text.h"
#include "exchange/text_header.h"
#include "formats/list_file.h"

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

// A field of one line as the list would take it: the text and its column.
struct Word {
  int column = 0;
  std::string text;  // UTF-8, trimmed
};

class Importer {
 public:
  Importer(const ImportOptions& options, std::string_view fileName)
      : options_(options), fileName_(fileName), encoder_(options.transliterate) {}

  ImportReport Run(std::string_view bytes);

 private:
  Word FieldOf(const DelimitedRecord& record, int column, bool html) const;
  EncodedField Encode(const std::string& text);
  void TakeRecord(const DelimitedRecord& record, const Columns& columns, bool html, bool unclosed);
  void Report(int line, const Word& word, const std::string& reason);
  void Report(int line, const std::string& reason);

  const ImportOptions& options_;
  std::string fileName_;
  Cp437Encoder encoder_;
  ImportReport report_;
};

Word Importer::FieldOf(const DelimitedRecord& record, int column, bool html) const {
  Word word{column, {}};
  if (column < 1 || static_cast<std::size_t>(column) > record.fields.size()) return word;
  const DelimitedField& field = record.fields[static_cast<std::size_t>(column - 1)];
  std::string_view text = field.text;
  std::string plain;
  if (html) {
    plain = PlainTextFromHtml(text);
    text = plain;
  }
  // Blanks inside quotes are meant, except at the end: a list entry has none there.
  if (!field.quoted || html) text = TrimLeadingBlanks(text);
  word.text = std::string(TrimTrailing(text));
  return word;
}

// A transliteration may give blanks at the end ("\u2003" to " ") or nothing
// at all (a zero-width space); an entry keeps no trailing blanks.
EncodedField Importer::Encode(const std::string& text) {
  EncodedField encoded = encoder_.Encode(text);
  if (!encoded.problem.empty()) return encoded;
  encoded.bytes.erase(encoded.bytes.find_last_not_of(' ') + 1);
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

void Importer::TakeRecord(const DelimitedRecord& record, const Columns& columns, bool html, bool unclosed) {
  if (unclosed) {
    Report(record.line, "a quote opened on this line is not closed before the end of the file");
    ++report_.badLines;
    return;
  }
  const Word main = FieldOf(record, columns.main, html);
  const Word alternate = FieldOf(record, columns.alternate, html);
  if (main.text.empty() && alternate.text.empty()) return;  // a blank line

  const std::size_t problemsBefore = report_.problems.size();
  std::string entries;
  if (!main.text.empty()) {
    const EncodedField encoded = Encode(main.text);
    if (!encoded.problem.empty()) {
      Report(record.line, main, encoded.problem);
    } else if (encoded.bytes.front() == ' ') {
      Report(record.line, main,
             "a main word cannot begin with a blank (the list would take it for an empty entry)");
    } else if (encoded.bytes.front() == '^') {
      Report(record.line, main,
             "a main word cannot begin with \"^\" (the list would take it for an alternate)");
    } else if (encoded.bytes.size() > kLongestMain) {
      Report(record.line, main,
             "is " + std::to_string(encoded.bytes.size()) + " bytes long; a main word holds at most 16");
    } else {
      entries += encoded.bytes;
      entries.push_back(kListSeparator);
    }
  }
  if (!alternate.text.empty()) {
    const EncodedField encoded = Encode(alternate.text);
    if (!encoded.problem.empty()) {
      Report(record.line, alternate, encoded.problem);
    } else if (encoded.bytes.size() > kLongestAlternate) {
      Report(record.line, alternate,
             "is " + std::to_string(encoded.bytes.size()) + " bytes long; an alternate holds at most 15");
    } else {
      entries.push_back('^');
      entries += encoded.bytes;
      entries.push_back(kListSeparator);
    }
  }
  if (report_.problems.size() != problemsBefore) {
    ++report_.badLines;
    return;
  }
  ++report_.goodLines;
  report_.entries += (main.text.empty() ? 0 : 1) + (alternate.text.empty() ? 0 : 1);
  report_.listBytes += entries;
}

ImportReport Importer::Run(std::string_view bytes) {
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    report_.failure =
        "is UTF-16 text; save it as UTF-8 (\"CSV UTF-8\" or \"Unicode (UTF-8)\" in a spreadsheet)";
    return report_;
  }
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  if (!encoder_.Ready()) {
    report_.failure = "cannot transliterate: this system's iconv has no CP437";
    return report_;
  }

  const TextHeader header = ReadTextHeader(bytes);
  for (const HeaderProblem& problem : header.problems) {
    if (problem.aboutSeparator && options_.separator) continue;
    Report(problem.line, problem.message);
  }
  if (!report_.problems.empty()) {
    report_.failure = "its header lines cannot be followed";
    return report_;
  }

  const std::string_view data = bytes.substr(header.length);
  const char separator = options_.separator.value_or(header.separator.value_or(DetectSeparator(data)));
  const bool html = options_.html || header.html.value_or(false);
  Columns columns = DefaultColumns(header.metaColumns);
  if (options_.mainColumn) columns = {*options_.mainColumn, options_.alternateColumn};

  DelimitedTextReader reader(data, separator, header.lines + 1);
  DelimitedRecord record;
  bool titleToSkip = options_.titleLine;
  while (reader.Next(record)) {
    const bool unclosed = reader.UnclosedQuoteLine() == record.line;
    if (titleToSkip) {
      titleToSkip = false;
      continue;
    }
    TakeRecord(record, columns, html, unclosed);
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

ImportReport ImportList(std::string_view fileBytes, const ImportOptions& options, std::string_view fileName) {
  return Importer(options, fileName).Run(fileBytes);
}

}  // namespace travo
